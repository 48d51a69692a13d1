#include "platform/DialogueFichiers.h"

#include <QCursor>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QTreeView>

#include "platform/PlaceEcran.h"

namespace {

// The file list as Qt's model gives it, but for the type and date columns.
class ListeEnFrancais : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& indice, int role) const override {
        auto* fichiers = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || fichiers == nullptr || indice.column() < 1 || indice.column() > 3)
            return QIdentityProxyModel::data(indice, role);
        const QFileInfo info = fichiers->fileInfo(mapToSource(indice));
        if (indice.column() == 1) return info.isDir() ? QString() : taille(info.size());
        if (indice.column() == 3)
            return QLocale(QLocale::French, QLocale::France).toString(info.lastModified(), QStringLiteral("dd/MM/yyyy HH:mm"));
        return type(info);
    }

private:
    // "532 o", "12.5 Ko", "3.1 Mo": French units, the program's decimal point.
    static QString taille(qint64 octets) {
        if (octets < 1024) return QStringLiteral("%1 o").arg(octets);
        const char* unites[] = {"Ko", "Mo", "Go", "To"};
        double v = static_cast<double>(octets) / 1024;
        int u = 0;
        while (v >= 1024 && u < 3) v /= 1024, ++u;
        return QStringLiteral("%1 %2").arg(QString::number(v, 'f', v < 10 ? 1 : 0), QLatin1String(unites[u]));
    }

    static QString type(const QFileInfo& info) {
        if (info.isDir()) return QStringLiteral("Dossier");
        const QString suffixe = info.suffix().toLower();
        if (suffixe == QStringLiteral("ifs")) return QStringLiteral("Bibliothèque IFS");
        if (suffixe == QStringLiteral("png")) return QStringLiteral("Image PNG");
        if (suffixe.isEmpty()) return QStringLiteral("Fichier");
        return QStringLiteral("Fichier %1").arg(info.suffix().toUpper());
    }
};

}  // namespace

void franciserDialogue(QFileDialog& dialogue) {
    dialogue.setProxyModel(new ListeEnFrancais(&dialogue));
    dialogue.setViewMode(QFileDialog::Detail);
    // Room for the four columns: the size, type and date take what their
    // titles and contents need, the name the rest.
    if (auto* liste = dialogue.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* entete = liste->header();
        entete->setStretchLastSection(false);
        entete->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c <= 3; ++c) entete->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    // Centred, and whole inside the screen with its frame.
    const QRect zone = zoneEcran(QCursor::pos());
    QRect client(0, 0, 860, 520);
    client.moveCenter(zone.center());
    dialogue.setGeometry(clientDansZone(client, cadreFenetre(dialogue), zone));
}
