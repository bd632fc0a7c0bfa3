#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>

#include <functional>

namespace zensomat {

// Icons that cost nothing until something asks for their pictures.

// Made by make() at the first request that needs it, then kept; it answers every request
// exactly as the icon that make() returns would. For icons that may never be drawn.
QIcon deferred_icon(std::function<QIcon()> make);

// One picture of the given size, made by picture() for every request and dropped after
// it. Smaller sizes are scaled down smoothly and other modes are drawn by the style, as
// for an icon made from the picture. For an icon that is only ever copied out, such as
// the one handed to the window system with every window.
QIcon icon_made_for_each_request(std::function<QImage()> picture, QSize size);

}  // namespace zensomat
