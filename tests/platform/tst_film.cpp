// Films written through FFmpeg, decoded again with libavformat: their
// frames, size and rate; the same bytes twice; PNG frames by ranges equal
// to the whole and joined into a film; a write cut short leaves nothing.

#include <QTemporaryDir>
#include <QtTest>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "DisquePlein.h"
#include "platform/RenduFilm.h"

namespace {

// What decoder found in a file: frames decoded, the stream's width and height, its frame rate and
// the decoder's name. Every field stays zero or empty when the file cannot be opened or has no
// video stream.
struct Decode {
    int images = 0, largeur = 0, hauteur = 0;
    double ips = 0;
    QString codec;
};

// Every frame of the first video stream, decoded.
Decode decoder(const QString& chemin) {
    Decode r;
    AVFormatContext* f = nullptr;
    // A file that cannot be opened returns the zeroed result, which every later comparison in the
    // tests then rejects.
    if (avformat_open_input(&f, chemin.toUtf8().constData(), nullptr, nullptr) < 0) return r;
    // Reads packets ahead to fill in stream parameters such as size and rate when the container's
    // header lacks them. Its return is not checked.
    avformat_find_stream_info(f, nullptr);
    const int i = av_find_best_stream(f, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (i >= 0) {
        AVStream* s = f->streams[i];
        const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
        AVCodecContext* c = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(c, s->codecpar);
        avcodec_open2(c, codec, nullptr);
        r.codec = QString::fromLatin1(codec->name);
        r.largeur = s->codecpar->width;
        r.hauteur = s->codecpar->height;
        // The average rate is used when the container gives one, otherwise the stream's base rate.
        // av_q2d turns the rational into a double, e.g. 6/1 becomes 6.0, which filmDecode compares
        // exactly.
        r.ips = av_q2d(s->avg_frame_rate.num != 0 ? s->avg_frame_rate : s->r_frame_rate);
        AVPacket* p = av_packet_alloc();
        AVFrame* image = av_frame_alloc();
        // Takes every frame the decoder has ready. One packet may give no frame or several, so
        // this loops until receive stops returning 0.
        auto recevoir = [&] {
            while (avcodec_receive_frame(c, image) == 0) ++r.images;
        };
        while (av_read_frame(f, p) >= 0) {
            // Packets of other streams are skipped, but every packet is unreferenced, so the
            // reused packet holds nothing between reads.
            if (p->stream_index == i) {
                avcodec_send_packet(c, p);
                recevoir();
            }
            av_packet_unref(p);
        }
        // A null packet flushes the decoder, so frames it held back are counted too. A codec that
        // delays frames would otherwise report fewer than 6.
        avcodec_send_packet(c, nullptr);
        recevoir();
        av_frame_free(&image);
        av_packet_free(&p);
        avcodec_free_context(&c);
    }
    avformat_close_input(&f);
    return r;
}

// Fern into the dragon over one second at 6 frames a second, 64x48.
DemandeFilm demande(const QString& sortie) {
    DemandeFilm d;
    CleAnimation a, b;
    a.nom = "fern";
    a.transfos = {{0, 0, 0, 0.16, 0, 0, 0.01},
                  {0.85, 0.04, -0.04, 0.85, 0, 1.6, 0.85},
                  {0.2, -0.26, 0.23, 0.22, 0, 1.6, 0.07},
                  {-0.15, 0.28, 0.26, 0.24, 0, 0.44, 0.07}};
    a.fenetre = {-3, 3, 0, 10};
    // The second key sits at time 1 with a rate of 6, giving the film of six frames that
    // filmDecode expects.
    b.temps = 1;
    b.nom = "dragon";
    b.transfos = {{0.824074, 0.281482, -0.212346, 0.864198, -1.88229, -0.110607, 0.787473},
                  {0.088272, 0.520988, -0.463889, -0.377778, 0.78536, 8.095795, 0.212527}};
    b.fenetre = {-10, 6, -4, 12};
    d.animation.cles = {a, b};
    d.animation.ips = 6;
    d.reglages.ips = 6;
    d.reglages.options.largeur = 64;
    d.reglages.options.hauteur = 48;
    d.reglages.options.points = 200'000;
    d.reglages.threads = 2;
    // The shift is done on a 64-bit value: 1 << 28 = 268435456.
    d.reglages.memoire = std::uint64_t{1} << 28;
    d.sortie = sortie;
    return d;
}

// The whole file's bytes, or an empty array when it cannot be opened. The tests compare these byte
// for byte.
QByteArray contenu(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestFilm : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the output name, a piece of the decoder name (matched with contains) and
    // whether couleurParTransfo is set.
    void filmDecode_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<bool>("couleur");
        QTest::newRow("mp4") << "film.mp4" << "h264" << false;
        QTest::newRow("webm") << "film.webm" << "vp9" << true;
        QTest::newRow("gif") << "film.gif" << "gif" << true;
    }
    // Each row renders into a fresh temporary folder, so the folder listing shows only what
    // rendreFilm left behind.
    void filmDecode() {
        QFETCH(QString, nom);
        QFETCH(QString, codec);
        QFETCH(bool, couleur);
        QTemporaryDir dossier;
        DemandeFilm d = demande(dossier.filePath(nom));
        d.reglages.options.couleurParTransfo = couleur;
        QString erreur;
        QCOMPARE(rendreFilm(d, {}, erreur), ResultatRendu::Ecrit);
        const Decode x = decoder(d.sortie);
        QVERIFY2(x.codec.contains(codec), qPrintable(x.codec));
        QCOMPARE(x.images, 6);
        QCOMPARE(x.largeur, 64);
        QCOMPARE(x.hauteur, 48);
        if (codec != "gif") QCOMPARE(x.ips, 6.0);
        // Nothing beside the film: its temporary file went with the rename.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nom});
        // Only the mp4 row renders a second time over the existing file, and it requires exactly
        // the same bytes as the first render.
        if (codec == "h264") {
            const QByteArray premier = contenu(d.sortie);
            QCOMPARE(rendreFilm(d, {}, erreur), ResultatRendu::Ecrit);
            QCOMPARE(contenu(d.sortie), premier);
        }
    }

    // Renders all six frames at once into tout, then frames 1–2, 3–5 and 6–6 into plages. Each
    // frame must match byte for byte, and plages is then joined into a film.
    void imagesParPlagesEtJointes() {
        QTemporaryDir dossier;
        DemandeFilm d = demande(dossier.filePath("tout/%04d.png"));
        // Both frame folders are made here before any render writes into them.
        QDir(dossier.path()).mkpath("tout");
        QDir(dossier.path()).mkpath("plages");
        QString erreur;
        QCOMPARE(rendreFilm(d, {}, erreur), ResultatRendu::Ecrit);
        d.sortie = dossier.filePath("plages/%04d.png");
        // One thread for the ranges against two for the whole film, so equal bytes also require
        // frames that do not depend on the thread count.
        d.reglages.threads = 1;
        // Ranges are inclusive and together cover frames 1 to 6 with no overlap.
        for (auto [a, b] : {std::pair{1, 2}, {3, 5}, {6, 6}}) {
            d.premiere = a;
            d.derniere = b;
            QCOMPARE(rendreFilm(d, {}, erreur), ResultatRendu::Ecrit);
        }
        for (int i = 1; i <= 6; ++i) {
            // cheminImage fills the %04d pattern with the frame number; frame 4 gives the 0004.png
            // named in the later error.
            const QByteArray tout = contenu(cheminImage(dossier.filePath("tout/%04d.png"), i));
            QVERIFY(!tout.isEmpty());
            QCOMPARE(contenu(cheminImage(d.sortie, i)), tout);
        }
        int nombre = 0;
        const QString film = dossier.filePath("joint.mp4");
        // nombre comes back as the count of frames joined, checked as 6, and the joined film must
        // decode to six frames.
        QCOMPARE(joindreImages(d.sortie, film, 6, {}, nombre, erreur), ResultatRendu::Ecrit);
        QCOMPARE(nombre, 6);
        QCOMPARE(decoder(film).images, 6);
        // A gap stops the join, naming the missing frame.
        QFile::remove(cheminImage(d.sortie, 4));
        QCOMPARE(joindreImages(d.sortie, film, 6, {}, nombre, erreur), ResultatRendu::EchecOuverture);
        QVERIFY2(erreur.contains("0004.png"), qPrintable(erreur));
    }

    // Two requests are refused before any output, then a write is stopped by a size limit. The
    // earlier file must stay as it was, with no temporary file left.
    void refusEtEcritureCoupee() {
        QTemporaryDir dossier;
        DemandeFilm d = demande(dossier.filePath("film.mp4"));
        QString erreur;
        // A width of 63 is refused, with a message containing paires.
        d.reglages.options.largeur = 63;
        QCOMPARE(rendreFilm(d, {}, erreur), ResultatRendu::EchecOuverture);
        QVERIFY2(erreur.contains("paires"), qPrintable(erreur));
        d.reglages.options.largeur = 64;
        // Frame 7 is past the film's six frames; the message must start with the option name
        // --frames.
        d.derniere = 7;
        QCOMPARE(rendreFilm(d, {}, erreur), ResultatRendu::EchecOuverture);
        QVERIFY2(erreur.startsWith("--frames"), qPrintable(erreur));
        d.derniere = 0;
        // A file already at the target, whose content must survive the failed render.
        QFile ancien(d.sortie);
        QVERIFY(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien");
        ancien.close();
        {
            // The limit is scoped to this block, so only this one render runs under it and must
            // end in EchecEcriture.
            const LimiteTaille limite(2000);
            QCOMPARE(rendreFilm(d, {}, erreur), ResultatRendu::EchecEcriture);
        }
        QCOMPARE(contenu(d.sortie), QByteArray("ancien"));
        // Hidden files are listed too, so a leftover temporary file from the cut-short write would
        // show here.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"film.mp4"});
    }
};

QTEST_GUILESS_MAIN(TestFilm)
#include "tst_film.moc"
