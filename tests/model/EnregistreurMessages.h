#pragma once

// Records the messages the core shows while it lives, answering each with
// a fixed reply; the previous hook comes back on destruction.

#include <string>
#include <vector>

#include "model/Rapport.h"

class EnregistreurMessages {
public:
    struct Message {
        std::string texte;
        std::string titre;
        BoutonsMessage boutons = BoutonsMessage::Ok;
        bool operator==(const Message&) const = default;
    };

    explicit EnregistreurMessages(ReponseMessage reponse = ReponseMessage::Ok) {
        ancien_ = definirRapporteur(
            [this, reponse](const std::string& texte, const std::string& titre, BoutonsMessage b) {
                messages.push_back({texte, titre, b});
                return reponse;
            });
    }
    ~EnregistreurMessages() { definirRapporteur(std::move(ancien_)); }
    EnregistreurMessages(const EnregistreurMessages&) = delete;
    EnregistreurMessages& operator=(const EnregistreurMessages&) = delete;

    std::vector<Message> messages;

    // n copies of the message texte / titre with an OK button.
    static std::vector<Message> fois(int n, const std::string& texte, const std::string& titre) {
        return std::vector<Message>(static_cast<std::size_t>(n), Message{texte, titre});
    }

private:
    Rapporteur ancien_;
};

inline const std::string MESSAGE_NUM = "(num<0 || num>=nb)";
inline const std::string TITRE_TRANSFORMATIONS = "Erreur(Transformations)";
inline const std::string MESSAGE_ZOOM = "(xmin>=xmax || ymin>=ymax)";
inline const std::string TITRE_ZOOM = "Erreur(Zoom)";
