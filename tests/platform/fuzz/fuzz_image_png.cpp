// libFuzzer target: the PNG text reader on any bytes. It must end on every
// input, never read out of bounds, and give a non-empty text when it says
// it found one.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QBuffer>
#include <QByteArray>

#include "platform/ImagePng.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    // qUncompress complains about every corrupt stream: not a failure here.
    static const bool silence = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    (void)silence;
    QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    std::string texte;
    QString erreur;
    const bool lu = lireTexteIFSDePng(tampon, texte, erreur);
    if (lu == texte.empty() || lu == !erreur.isEmpty()) std::abort();
    return 0;
}
