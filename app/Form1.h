#pragma once
// TForm1: the main window.

#include <QMainWindow>

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    TForm1();
};
