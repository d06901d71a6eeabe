// Registers the resource that cmake/Assets.cmake embeds (the symbol daytiles_assets_rcc) before
// main() runs, so that linking the assets library is all an executable needs to do.
#include <QtCore/QResource>

extern "C" const uchar daytiles_assets_rcc[];

// The names rcc --name assets would give, so that a Q_INIT_RESOURCE(assets) elsewhere still links.
int qInitResources_assets()
{
    static const bool registered = QResource::registerResource(daytiles_assets_rcc);
    return registered ? 1 : 0;
}

int qCleanupResources_assets()
{
    return QResource::unregisterResource(daytiles_assets_rcc) ? 1 : 0;
}

namespace {
// Unregistered as the program ends, before Qt's list of resources goes, which would otherwise
// leave the registration's entry unreachable.
const struct Registration {
    Registration() { qInitResources_assets(); }
    ~Registration() { qCleanupResources_assets(); }
} registration;
}
