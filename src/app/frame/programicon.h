#pragma once
#include <QIcon>
#include <QPixmap>
#include <QStringList>

namespace ravelo {

// Ravelo's icon, a number-place grid, in every size drawn for it (16 to 256 px).
QIcon ProgramIcon();

// An icon of PNG files from the resources, with "name@2x.png" beside a file taken as its
// double-density drawing, as QIcon does. Read as PNG: an icon given a file name first asks
// every image-format plugin whether it reads it, which loads them all (half a megabyte and
// some milliseconds of a start-up that needs none of them).
QIcon PngIcon(const QStringList& files);
QPixmap ReadPng(const QString& file);

} // namespace ravelo
