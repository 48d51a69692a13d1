/*
 * Places a horizontal slider at a fixed geometry with its range and starting position, moving by
 * one with the arrows and by two a page, without ticks.
 */
#include "platform/TrackBar.h"

TrackBar::TrackBar(QWidget* parent, int left, int top, int width, int height, int min,
                   int max, int position)
    : QSlider(Qt::Horizontal, parent) {
    setGeometry(left, top, width, height);
    setRange(min, max);
    setValue(position);
    setSingleStep(1);
    setPageStep(2);
    setTickPosition(QSlider::NoTicks);
}
