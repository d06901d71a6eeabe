#include "Page.h"

#include "platform/AssetLibrary.h"

Page::Page(Services& services, const QString& className) : Clip(services.assets, className), services_(services) {}
