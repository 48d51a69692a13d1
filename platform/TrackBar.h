#pragma once

#include <QSlider>

// A horizontal slider without tick marks: an integer position between a
// minimum and a maximum, moved by one with the arrows and by two a page.
class TrackBar : public QSlider {
    Q_OBJECT
public:
    TrackBar(QWidget* parent, int left, int top, int width, int height, int min, int max,
             int position);
};
