#include "Page.h"

#include "platform/AssetLibrary.h"

#include <array>

Page::Page(Services& services, const QString& className) : Clip(services.assets, className), services_(services) {}

int Page::LanguageFrame(const QString& language) {
    static const std::array<QLatin1String, 4> codes = {QLatin1String("french"), QLatin1String("english"),
                                                       QLatin1String("arabic"), QLatin1String("lebanese")};
    for (size_t i = 0; i < codes.size(); ++i)
        if (language == codes[i]) return int(i) + 1;
    return 0;
}
