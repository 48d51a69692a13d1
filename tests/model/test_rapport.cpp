// The message hook: default on stderr, installation and restoration.

#include <gtest/gtest.h>

#include "model/EnregistreurMessages.h"
#include "model/Rapport.h"

// With no hook installed, signaler writes "titre: texte" and a newline on stderr and answers Ok,
// whatever buttons it is asked for.
TEST(Rapport, SansCrochetEcritSurStderrEtRepondOk) {
    testing::internal::CaptureStderr();
    const ReponseMessage r = signaler("texte", "Titre", BoutonsMessage::OkAnnuler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Titre: texte\n");
    EXPECT_EQ(r, ReponseMessage::Ok);
}

// Hooks nest: the inner recorder receives the message and gives its own reply; once it is
// destroyed the outer one receives again, and once both are gone the default stderr output is
// back.
TEST(Rapport, LeCrochetRecoitToutEtRepondEtLAncienRevient) {
    {
        EnregistreurMessages externe;
        {
            EnregistreurMessages interne(ReponseMessage::Annuler);
            EXPECT_EQ(signaler("Quitter ? ", "Quilvane", BoutonsMessage::OkAnnuler),
                      ReponseMessage::Annuler);
            EXPECT_EQ(interne.messages, (std::vector<EnregistreurMessages::Message>{
                                            {"Quitter ? ", "Quilvane", BoutonsMessage::OkAnnuler}}));
        }
        // Called with no buttons argument, which must mean OK, since fois builds its expected
        // message with the OK button.
        signaler("b", "B");
        EXPECT_EQ(externe.messages, EnregistreurMessages::fois(1, "b", "B"));
    }
    testing::internal::CaptureStderr();
    signaler("c", "C");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "C: c\n");
}
