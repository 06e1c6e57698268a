#include "maps/hexpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <filesystem>

namespace vt::hexmap {

namespace {

constexpr int kSide = 64;

QImage canvas(int side = kSide) {
    QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage globe(const QColor& light, const QColor& dark, double scale = 0.9) {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = kSide / 2.0 * scale;
    QRadialGradient g(QPointF(kSide / 2.0 - r / 3, kSide / 2.0 - r / 3), r * 1.4);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(kSide / 2.0, kSide / 2.0), r, r);
    return img;
}

QImage starPicture(const std::string& stem) {
    QColor c(255, 240, 120);
    if (stem.find("Blue") != std::string::npos) c = QColor(140, 170, 255);
    else if (stem.find("White") != std::string::npos) c = QColor(245, 245, 255);
    else if (stem.find("Orange") != std::string::npos) c = QColor(255, 160, 60);
    else if (stem.find("Red") != std::string::npos) c = QColor(230, 70, 50);
    const double scale = stem.find("Dwarf") != std::string::npos ? 0.6 : stem.find("Giant") != std::string::npos ? 1.0 : 0.85;
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = kSide / 2.0 * scale;
    QRadialGradient g(QPointF(kSide / 2.0, kSide / 2.0), r);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.45, c);
    g.setColorAt(1, QColor(c.red(), c.green(), c.blue(), 0));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(kSide / 2.0, kSide / 2.0), r, r);
    return img;
}

QImage bodyPicture(const std::string& type) {
    auto is = [&](const char* t) { return type.rfind(t, 0) == 0; };
    if (is("Ast")) return asteroidPictures()[2];
    if (is("ST")) return globe(QColor(210, 170, 120), QColor(90, 60, 30), 0.7);
    if (is("T")) return globe(QColor(120, 200, 255), QColor(20, 90, 40), 0.8);
    if (is("O1")) return globe(QColor(235, 245, 255), QColor(110, 130, 160), 0.6);
    if (is("O2")) return globe(QColor(190, 190, 190), QColor(70, 70, 70), 0.6);
    if (is("V")) return globe(QColor(255, 200, 80), QColor(160, 30, 0), 0.75);
    if (is("G")) return globe(QColor(240, 200, 150), QColor(150, 90, 40), 1.0);
    if (is("I")) return globe(QColor(200, 250, 255), QColor(40, 110, 160), 0.95);
    return globe(QColor(200, 200, 200), QColor(80, 80, 80), 0.7);
}

QImage warpPicture() {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(190 - 30 * i, 110 + 30 * i, 255), 3));
        const double r = 28 - 6 * i;
        p.drawEllipse(QPointF(kSide / 2.0, kSide / 2.0), r, r * 0.8);
    }
    return img;
}

QImage buoyPicture() {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath diamond;
    diamond.moveTo(32, 14);
    diamond.lineTo(50, 32);
    diamond.lineTo(32, 50);
    diamond.lineTo(14, 32);
    diamond.closeSubpath();
    p.setBrush(QColor(255, 220, 0));
    p.setPen(QPen(Qt::white, 2));
    p.drawPath(diamond);
    p.drawLine(QPointF(32, 14), QPointF(32, 2));
    p.drawEllipse(QPointF(32, 3), 2.5, 2.5);
    return img;
}

// A bare name of a file in the working folder; anything with a folder in it is not looked up.
QImage fromFile(const std::string& fileName) {
    if (fileName.empty() || fileName.find_first_of("/\\:") != std::string::npos) return {};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) return {};
    return QImage(QString::fromStdString(fileName));
}

}  // namespace

QImage hexPicture(PictureKind kind, const std::string& fileName, const std::string& stem) {
    QImage file = fromFile(fileName);
    if (!file.isNull()) return file;
    switch (kind) {
        case PictureKind::Star: return starPicture(stem);
        case PictureKind::Body: return bodyPicture(stem);
        case PictureKind::WarpPoint: return warpPicture();
        case PictureKind::Buoy: return buoyPicture();
    }
    return {};
}

const std::vector<QImage>& asteroidPictures() {
    static const std::vector<QImage> pictures = [] {
        std::vector<QImage> out;
        for (int k = 0; k < 6; ++k) {
            QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            // A few irregular rocks, placed by a fixed pattern per picture.
            for (int r = 0; r < 5 + k % 3; ++r) {
                const double cx = 15 + std::fmod(37.0 * (r + 1) * (k + 2), 70.0);
                const double cy = 15 + std::fmod(53.0 * (r + 2) * (k + 1), 70.0);
                const double size = 5 + std::fmod(11.0 * (r + k + 1), 10.0);
                QPainterPath rock;
                for (int i = 0; i < 7; ++i) {
                    const double a = i * 2 * M_PI / 7;
                    const double rr = size * (0.7 + 0.3 * std::fmod((i + 1) * (r + 3) * (k + 5), 7) / 7.0);
                    const QPointF pt(cx + rr * std::cos(a), cy + rr * std::sin(a));
                    if (i == 0) rock.moveTo(pt);
                    else rock.lineTo(pt);
                }
                rock.closeSubpath();
                const int grey = 110 + (r * 23 + k * 17) % 90;
                p.setBrush(QColor(grey, grey - 10, grey - 25));
                p.setPen(QPen(QColor(grey / 2, grey / 2, grey / 2), 1));
                p.drawPath(rock);
            }
            out.push_back(img);
        }
        return out;
    }();
    return pictures;
}

}  // namespace vt::hexmap
