#include "app/TForm1.h"
#include <cstdlib>
#include "panel/TfrmQuilvane.h"
// STUB: to be written.
TForm1* Form1 = nullptr;
TForm1::TForm1(QWidget* parent) : Forme(parent) { setWindowTitle("Quilvane"); terminer = [](int s) { std::exit(s); }; }
TForm1::~TForm1() = default;
void TForm1::boucleRendu() { demarrerBoucle(); while (!aQuitter) iterationBoucle(); terminer(0); }
void TForm1::demarrerBoucle() {}
void TForm1::iterationBoucle() {}
std::unique_ptr<Bitmap> TForm1::creerBitmap() { return std::make_unique<Bitmap>(ClientWidth(), ClientHeight()); }
void TForm1::afficher() {}
void TForm1::FormPaint() {}
void TForm1::FormResize() { aRedimensionner = true; }
void TForm1::FormClose() { aQuitter = true; }
void TForm1::FormMouseDown(BoutonSouris, Qt::KeyboardModifiers, int, int) {}
void TForm1::FormMouseMove(Qt::KeyboardModifiers, int, int) {}
void TForm1::FormMouseUp(BoutonSouris, Qt::KeyboardModifiers, int, int) {}
