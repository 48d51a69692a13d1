#pragma once

#include <exception>
#include <string>
#include <utility>

// The application object: start-up, the event loop and its one-pass
// variant for the render loop, and the display of escaped exceptions.
// Static, since a program has exactly one; ProcessMessages and
// ShowException also work under an application made elsewhere (tests).
class Application {
public:
    // Creates the Qt application (argc and argv must outlive it), installs
    // the French translation of the standard buttons, the program's font,
    // and the message box as the core's Rapporteur.
    static void Initialize(int& argc, char** argv);

    // The French translation of Qt's own texts ("Annuler"); false when
    // the translation file is missing.
    static bool InstallerFrancais();

    // Title used by the application's own boxes.
    static void Title(const std::string& titre);
    static std::string Title();

    // Creates a form into its global, from args; shown when its Visible is set.
    template <class T, class... Args>
    static void CreateForm(T*& forme, Args&&... args) {
        forme = new T(std::forward<Args>(args)...);
        if (forme->Visible) forme->Show();
    }

    // Runs the event loop until the application quits.
    static void Run();

    // Dispatches every pending event, then returns.
    static void ProcessMessages();

    // The same, but when none is pending, first sleeps until one comes.
    static void AttendreMessages();
    // The same, sleeping at most ms milliseconds.
    static void AttendreMessages(int ms);

    // A modal box with the exception's text under the application title.
    static void ShowException(const std::exception& e);
};
