// Starts the app on stored files from outside: the input is state.xml, a NUL byte, then date.xml
// (without a NUL byte, date.xml is missing). Aborts unless the settings page is shown on an address
// that the app itself can read back, and the state file is written whole.
#include "FuzzApp.h"
#include "Harness.h"
#include "address/Address.h"
#include "app/AppRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzApplication(argc, argv);
    return 0;
}

namespace {

void Store(const QString& folder, const char* name, const QByteArray& bytes) {
    QFile file(QDir(folder).filePath(QLatin1String(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = input.indexOf('\0');
    QTemporaryDir folder;
    Store(folder.path(), "state.xml", cut < 0 ? input : input.left(cut));
    if (cut >= 0) Store(folder.path(), "date.xml", input.mid(cut + 1));

    Harness::Options options;
    options.storage = folder.path();
    Harness h(options);
    h.Start();
    if (!h.Root().CurrentPage() || h.PageClass() != QLatin1String("Page01")) std::abort();
    if (Address::Route(h.AddressText()) != QLatin1String("page01")) std::abort();
    h.Advance(100);
    // A tap on the settings page's Confirm leads on to the home menu, whatever was stored.
    h.TapClip(QStringLiteral("confirm"));
    if (Address::Route(h.AddressText()) != QLatin1String("page01b")) std::abort();
    if (!h.Storage().ReadText(QStringLiteral("state.xml"))) std::abort();
    return 0;
}
