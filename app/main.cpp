#include <exception>

#include "app/TForm1.h"
#include "panel/TfrmQuilvane.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
    try {
        Application::Initialize(argc, argv);
        Application::Title("Quilvane");
        Application::CreateForm(Form1);
        Application::CreateForm(frmQuilvane);
        Application::Run();
    } catch (const std::exception& e) {
        Application::ShowException(e);
    }
    return 0;
}
