/*
 * Encodes a run of raw grey or RGB frames into an MP4, WebM or GIF film through libavformat and
 * libavcodec. The container's bytes go through an EcritureAtomique by custom I/O callbacks. ouvrir
 * checks the encoder and the frame size, then builds every FFmpeg object in an Etat, which it
 * keeps only on full success. ajouter converts each frame with libswscale, encodes it and drains
 * the packets; terminer flushes the encoder, writes the trailer and commits the file. Any failure
 * cancels the atomic write and drops the Etat, so e_ is set only between a successful ouvrir and
 * terminer or annuler.
 */
#include "platform/FilmVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/EcritureAtomique.h"

// Sections: formats, the writer's state, writing.

// --- formats ----------------------------------------------------------------------------

namespace {

// Per format: the libavformat muxer name, the libavcodec encoder name, and a name for messages.
struct Description {
    const char* conteneur;
    const char* encodeur;
    const char* nom;  // for people
};

Description decrire(FormatFilm f) {
    switch (f) {
    case FormatFilm::Mp4: return {"mp4", "libx264", "H.264 (MP4)"};
    case FormatFilm::Webm: return {"webm", "libvpx-vp9", "VP9 (WebM)"};
    case FormatFilm::Gif: return {"gif", "gif", "GIF"};
    }
    // Reached only by a value outside the enum, which falls back to MP4.
    return {"mp4", "libx264", "H.264 (MP4)"};
}

QString texteAv(int code) {
    // Zero-initialised, so the text is terminated within the buffer.
    char tampon[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, tampon, sizeof tampon);
    return QString::fromLocal8Bit(tampon);
}

}  // namespace

std::optional<FormatFilm> formatFilmDe(const QString& chemin) {
    // Judged by suffix alone: "film.MP4" gives Mp4, "film.mov" gives nothing.
    if (chemin.endsWith(QStringLiteral(".mp4"), Qt::CaseInsensitive)) return FormatFilm::Mp4;
    if (chemin.endsWith(QStringLiteral(".webm"), Qt::CaseInsensitive)) return FormatFilm::Webm;
    if (chemin.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) return FormatFilm::Gif;
    return std::nullopt;
}

QString encodeurManquant(FormatFilm f) {
    const Description d = decrire(f);
    if (avcodec_find_encoder_by_name(d.encodeur) != nullptr) return {};
    return QStringLiteral("l'encodeur %1 (%2) manque à la bibliothèque libavcodec de cette machine : "
                          "installez le paquet de FFmpeg qui le fournit, ou choisissez un autre format")
        .arg(QString::fromLatin1(d.encodeur), QString::fromLatin1(d.nom));
}

QString tailleRefusee(FormatFilm f, int largeur, int hauteur) {
    // GIF has no halved colour planes, so it takes any size. For Mp4, 641x480 gives "... (641x480
    // ne l'est pas)".
    if (f == FormatFilm::Gif || (largeur % 2 == 0 && hauteur % 2 == 0)) return {};
    return QStringLiteral("%1 demande une largeur et une hauteur paires (%2x%3 ne l'est pas)")
        .arg(QString::fromLatin1(decrire(f).nom))
        .arg(largeur)
        .arg(hauteur);
}

// --- the writer's state ---------------------------------------------------------------------

struct FilmVideo::Etat {
    explicit Etat(const QString& chemin) : fichier(chemin) {}
    // Every free function here accepts null, so a state left half built by a failed ouvrir is
    // released too. The I/O buffer is freed through pb->buffer, where the context holds its
    // current one.
    ~Etat() {
        sws_freeContext(conversion);
        av_frame_free(&image);
        av_packet_free(&paquet);
        avcodec_free_context(&codec);
        if (conteneur != nullptr) {
            if (conteneur->pb != nullptr) {
                av_freep(&conteneur->pb->buffer);
                avio_context_free(&conteneur->pb);
            }
            avformat_free_context(conteneur);
        }
    }

    // libavformat writes and seeks through these.
    static int ecrire(void* opaque, std::uint8_t* octets, int n) {
        auto* e = static_cast<Etat*>(opaque);
        // A short write becomes EIO for libavformat; the atomic writer then refuses every later
        // call.
        if (!e->fichier.ecrire(QByteArrayView(reinterpret_cast<const char*>(octets), n))) return AVERROR(EIO);
        e->position += n;
        // Writing 100 bytes at offset 50 of a 120-byte file gives position 150 and taille 150.
        e->taille = std::max(e->taille, e->position);
        return n;
    }
    static std::int64_t placer(void* opaque, std::int64_t position, int origine) {
        auto* e = static_cast<Etat*>(opaque);
        // AVSEEK_SIZE asks for the size, not a move, so it is answered from taille without
        // seeking.
        if (origine & AVSEEK_SIZE) return e->taille;
        // AVSEEK_FORCE is only a hint; clearing it leaves the plain whence value.
        origine &= ~AVSEEK_FORCE;
        // SEEK_END with -8 on a 1000-byte file targets 992. Any other whence, or a negative
        // target, fails with EIO.
        const std::int64_t cible = origine == SEEK_SET   ? position
                                   : origine == SEEK_CUR ? e->position + position
                                   : origine == SEEK_END ? e->taille + position
                                                         : -1;
        if (cible < 0 || !e->fichier.placer(cible)) return AVERROR(EIO);
        e->position = cible;
        return cible;
    }

    // Encoded packets into the container; false with the reason.
    bool vider(QString& erreur) {
        for (;;) {
            const int r = avcodec_receive_packet(codec, paquet);
            // EAGAIN means the encoder wants more frames and EOF that it has been flushed. Both
            // end the drain normally.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return erreur = QStringLiteral("encodage impossible : %1").arg(texteAv(r)), false;
            // Packets carry codec ticks. The stream's time base may differ once the muxer has
            // written its header, so they are rescaled.
            av_packet_rescale_ts(paquet, codec->time_base, flux->time_base);
            paquet->stream_index = flux->index;
            const int w = av_interleaved_write_frame(conteneur, paquet);
            if (w < 0) return erreur = raisonEcriture(w), false;
        }
    }

    // Prefers the atomic writer's own reason, such as a full disk, over FFmpeg's text. The write
    // callback turns that reason into a bare EIO.
    QString raisonEcriture(int code) const {
        return fichier.erreur().isEmpty() ? QStringLiteral("écriture impossible : %1").arg(texteAv(code))
                                          : fichier.erreur();
    }

    EcritureAtomique fichier;
    // position is where the next callback write lands. taille is the furthest offset reached,
    // which answers AVSEEK_SIZE and SEEK_END.
    std::int64_t position = 0, taille = 0;
    AVFormatContext* conteneur = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* flux = nullptr;
    AVFrame* image = nullptr;
    AVPacket* paquet = nullptr;
    SwsContext* conversion = nullptr;
    int largeur = 0, hauteur = 0, canaux = 1;
    // The pts of the next frame, counted from 0 in codec ticks.
    std::int64_t numero = 0;
};

// --- writing -----------------------------------------------------------------------------------

FilmVideo::FilmVideo() = default;
FilmVideo::~FilmVideo() { annuler(); }

bool FilmVideo::ouvrir(const QString& chemin, FormatFilm format, int largeur, int hauteur, int canaux, double ips,
                       QString& erreur) {
    // A film left open is dropped first, so reopening never commits half a film.
    annuler();
    // The encoders' own reports stay quiet: errors come back as codes.
    av_log_set_level(AV_LOG_ERROR);
    erreur = encodeurManquant(format);
    if (erreur.isEmpty()) erreur = tailleRefusee(format, largeur, hauteur);
    if (!erreur.isEmpty()) return false;
    auto e = std::make_unique<Etat>(chemin);
    const Description d = decrire(format);
    if (!e->fichier.ouvrir()) return erreur = e->fichier.erreur(), false;
    // From here each failure cancels the temporary file. The Etat, still owned by e, is freed on
    // return.
    auto echec = [&](const QString& raison) {
        erreur = raison;
        e->fichier.annuler();
        return false;
    };
    if (avformat_alloc_output_context2(&e->conteneur, nullptr, d.conteneur, nullptr) < 0 || e->conteneur == nullptr)
        return echec(QStringLiteral("conteneur %1 indisponible").arg(QString::fromLatin1(d.conteneur)));
    const AVCodec* encodeur = avcodec_find_encoder_by_name(d.encodeur);
    e->codec = avcodec_alloc_context3(encodeur);
    e->flux = avformat_new_stream(e->conteneur, nullptr);
    e->image = av_frame_alloc();
    e->paquet = av_packet_alloc();
    if (e->codec == nullptr || e->flux == nullptr || e->image == nullptr || e->paquet == nullptr)
        return echec(QStringLiteral("mémoire insuffisante pour l'encodeur"));

    // 25 frames a second gives 25/1, and 29.97 gives 2997/100. The codec time base is the inverse,
    // one tick per frame.
    const AVRational cadence = av_d2q(ips, 100000);
    AVCodecContext* c = e->codec;
    c->width = largeur;
    c->height = hauteur;
    c->time_base = av_inv_q(cadence);
    c->framerate = cadence;
    c->gop_size = 250;
    // One thread and bit-exact output: the same frames give the same file.
    c->thread_count = 1;
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    if (format == FormatFilm::Gif) {
        // GIF frames stay grey for one channel; colour goes to 8-bit RGB.
        c->pix_fmt = canaux == 1 ? AV_PIX_FMT_GRAY8 : AV_PIX_FMT_RGB8;
    } else {
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        if (format == FormatFilm::Mp4) {
            av_opt_set(c->priv_data, "preset", "veryfast", 0);
            av_opt_set(c->priv_data, "crf", "18", 0);
        } else {
            av_opt_set(c->priv_data, "deadline", "good", 0);
            av_opt_set(c->priv_data, "cpu-used", "5", 0);
            av_opt_set(c->priv_data, "crf", "30", 0);
            c->bit_rate = 0;
        }
    }
    // Muxers that keep codec headers globally need them in the codec's extradata.
    if (e->conteneur->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int r = avcodec_open2(c, encodeur, nullptr); r < 0)
        return echec(QStringLiteral("l'encodeur %1 refuse ce film : %2").arg(QString::fromLatin1(d.encodeur), texteAv(r)));
    // Copied only after avcodec_open2, which fills in what the container header needs.
    avcodec_parameters_from_context(e->flux->codecpar, c);
    e->flux->time_base = c->time_base;
    e->flux->avg_frame_rate = cadence;

    constexpr int TAMPON = 1 << 16;
    auto* tampon = static_cast<unsigned char*>(av_malloc(TAMPON));
    // Write flag 1, with e.get() as the opaque pointer the callbacks cast back. The Etat keeps its
    // address when moved into e_, since only the unique_ptr moves.
    e->conteneur->pb = avio_alloc_context(tampon, TAMPON, 1, e.get(), nullptr, &Etat::ecrire, &Etat::placer);
    if (e->conteneur->pb == nullptr) {
        // The buffer is still the caller's when no context was made.
        av_free(tampon);
        return echec(QStringLiteral("mémoire insuffisante pour l'encodeur"));
    }
    e->conteneur->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
    if (const int r = avformat_write_header(e->conteneur, nullptr); r < 0) return echec(e->raisonEcriture(r));

    e->image->format = c->pix_fmt;
    e->image->width = largeur;
    e->image->height = hauteur;
    if (av_frame_get_buffer(e->image, 0) < 0) return echec(QStringLiteral("mémoire insuffisante pour une image"));
    // The source is packed 8-bit grey or RGB24, chosen by canaux. Only the pixel format changes,
    // with bit-exact rounding for repeatable output.
    e->conversion = sws_getContext(largeur, hauteur, canaux == 1 ? AV_PIX_FMT_GRAY8 : AV_PIX_FMT_RGB24, largeur,
                                   hauteur, c->pix_fmt, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr,
                                   nullptr, nullptr);
    if (e->conversion == nullptr) return echec(QStringLiteral("conversion des couleurs impossible"));
    e->largeur = largeur;
    e->hauteur = hauteur;
    e->canaux = canaux;
    // Only a fully built state is kept; on each earlier return, e frees it.
    e_ = std::move(e);
    return true;
}

bool FilmVideo::ajouter(const std::uint8_t* pixels, std::size_t pas, QString& erreur) {
    if (!e_) return erreur = QStringLiteral("film non ouvert"), false;
    // The encoder may still reference the previous frame's buffers. This gives the image buffers
    // of its own before sws_scale overwrites them.
    if (av_frame_make_writable(e_->image) < 0) return erreur = QStringLiteral("mémoire insuffisante"), false;
    const std::uint8_t* sources[1] = {pixels};
    const int pasSource[1] = {static_cast<int>(pas)};
    sws_scale(e_->conversion, sources, pasSource, 0, e_->hauteur, e_->image->data, e_->image->linesize);
    // pts run 0, 1, 2, ... at one codec tick per frame.
    e_->image->pts = e_->numero++;
    if (const int r = avcodec_send_frame(e_->codec, e_->image); r < 0) {
        erreur = QStringLiteral("encodage impossible : %1").arg(texteAv(r));
        // A failed frame ends the film: the file is cancelled and later calls report "film non
        // ouvert".
        annuler();
        return false;
    }
    if (!e_->vider(erreur)) {
        annuler();
        return false;
    }
    return true;
}

bool FilmVideo::terminer(QString& erreur) {
    if (!e_) return erreur = QStringLiteral("film non ouvert"), false;
    // A null frame flushes the encoder, and vider then drains the delayed packets until EOF.
    bool fait = avcodec_send_frame(e_->codec, nullptr) >= 0 && e_->vider(erreur);
    if (fait) {
        if (const int r = av_write_trailer(e_->conteneur); r < 0) {
            erreur = e_->raisonEcriture(r);
            fait = false;
        }
    }
    if (fait) {
        // The 64 KiB I/O buffer may still hold bytes. Flushing sends them through ecrire, whose
        // failure shows in pb->error.
        avio_flush(e_->conteneur->pb);
        fait = e_->conteneur->pb->error >= 0;
        if (!fait) erreur = e_->raisonEcriture(e_->conteneur->pb->error);
    }
    // The rename over the target happens only once every earlier step has succeeded.
    if (fait && !e_->fichier.valider()) {
        erreur = e_->fichier.erreur();
        fait = false;
    }
    // Any failure drops the temporary file. e_ is reset either way, so the object can be opened
    // again.
    if (!fait) e_->fichier.annuler();
    e_.reset();
    return fait;
}

void FilmVideo::annuler() {
    if (!e_) return;
    e_->fichier.annuler();
    e_.reset();
}
