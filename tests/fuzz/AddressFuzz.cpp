// Reads an address and carries its query as the pages do. Input: the address on the first line,
// then the display and narration languages, then an own key and its value on each further line
// as key=value. Aborts when a carried query loses an own answer.
#include "FuzzApp.h"
#include "address/Address.h"

#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    const QString address = lines.value(0);
    const QString language = lines.value(1);
    const QString audio = lines.value(2);

    for (const QString& name : Address::ParameterNames(address)) Address::ReadCode(Address::Parameter(address, name));
    Address::PathNames(address);
    Address::Route(address);

    KeyValues own;
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf('=');
        if (eq > 0) own.push_back({lines[i].left(eq), lines[i].mid(eq + 1)});
    }
    const QString carried = CarriedQuery(address, language, audio, own, {{QStringLiteral("season"), QStringLiteral("fall")}});

    // A page's own keys are distinct plain words and its answers numbers, and its languages come
    // from the address, where no value holds a "&": then every answer reads back as given.
    if (language.contains('&') || audio.contains('&')) return 0;
    static const QRegularExpression plainKey(QStringLiteral("^[a-z]+$"));
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,4}$"));
    QStringList keys;
    for (const auto& [key, value] : own) {
        if (!plainKey.match(key).hasMatch() || !number.match(value).hasMatch() || keys.contains(key)) return 0;
        keys << key;
    }
    const QString back = QStringLiteral("page02?") + carried;
    for (const auto& [key, value] : own) {
        if (key == QLatin1String("language") || key == QLatin1String("audio") || key == QLatin1String("season")) continue;
        if (Address::Parameter(back, key) != value) std::abort();
    }
    return 0;
}
