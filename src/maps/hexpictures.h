#pragma once
// The hex map's pictures. A picture file of the given bare name in the working folder is used
// when there is one; otherwise the map draws its own: stars coloured by their type, bodies by
// their kind, a warp point, a buoy marker and six asteroid pictures.
#include <QImage>
#include <string>
#include <vector>

namespace vt::hexmap {

enum class PictureKind { Star, Body, WarpPoint, Buoy };

// `fileName` is a bare file name ("StarYellow.bmp"); `stem` is what the map's own artwork is
// chosen by (the star type's picture name or the body's type).
QImage hexPicture(PictureKind kind, const std::string& fileName, const std::string& stem);
// Six pictures of asteroids, 100 by 100 pixels on a clear ground.
const std::vector<QImage>& asteroidPictures();

}  // namespace vt::hexmap
