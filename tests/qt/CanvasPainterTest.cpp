/*
 * Checks that replaying a canvas's recorded display list through QPainter gives the same pixels
 * the model drew on its own bitmap, that text lands inside the model's line box with real glyphs
 * and correct alignment, and that fonts map to the CJK family of their character set. Replay
 * paints the operation list on a fresh white image, Differences compares that image pixel by pixel
 * with the bitmap, and Ink finds the box around dark pixels for the text checks. The offscreen Qt
 * application is made once per suite, before any test paints.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <functional>

#include "platform/CodePage.h"
#include "qt/CanvasPainter.h"
#include "qt/QtFonts.h"
#include "qt/QtText.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/TestMachine.h"
#include "ui/Bitmap.h"

namespace ox {
namespace {

class CanvasPainterTest : public testing::Test {
 protected:
  // Qt must have an application object before QImage, QPainter or fonts are used, so it is made
  // once for the whole suite.
  static void SetUpTestSuite() { test::OffscreenApplication(); }

  // The display list of the bitmap's canvas replayed on a white image of its size.
  static QImage Replay(TBitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Only the operation list is painted, not the bitmap's pixels, so any mismatch found later
    // comes from the painter and not from the model.
    qtui::PaintOperations(painter, bitmap.Canvas().Operations());
    return image;
  }

  // Where the replay and the model's own pixels differ, as "x,y" texts.
  static std::vector<std::string> Differences(TBitmap& bitmap) {
    const QImage image = Replay(bitmap);
    std::vector<std::string> differences;
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) {
        const QRgb expected = qtui::ToQRgb(static_cast<std::uint32_t>(bitmap.Pixel(x, y)));
        // Format_RGB32 stores 0xFF in the top byte, so both sides are masked to RGB before
        // comparing, or every pixel would differ.
        if ((image.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF))
          differences.push_back(std::to_string(x) + "," + std::to_string(y));
      }
    }
    return differences;
  }

  // The box around the pixels darker than mid grey.
  static QRect Ink(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return ink;
  }

  test::TestMachine machine;
};

// The display list replayed shows the same pixels as the model drew on its bitmap.
TEST_F(CanvasPainterTest, ShapesAndImagesMatchTheModelsPixels) {
  using Drawing = std::function<void(TCanvas&)>;
  TBitmap source;
  source.SetSize(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      source.SetPixel(x, y, (x + y) % 3 == 0 ? clRed : (x % 2 ? clNavy : clYellow));
  const std::vector<std::pair<const char*, Drawing>> cases{
      {"fill and frame",
       [](TCanvas& c) {
         c.Brush().SetColor(clRed);
         // This rectangle starts at x = -3, outside the bitmap, so the replay must clip at the
         // left edge the same way the model does.
         c.FillRect({-3, 2, 9, 7});
         c.Brush().SetColor(clBtnFace);
         c.FrameRect({4, 4, 20, 12});
         // A fill with a clear brush must leave every pixel as it was.
         c.Brush().SetStyle(TBrushStyle::bsClear);
         c.FillRect({0, 0, 30, 20});
       }},
      {"rectangles",
       [](TCanvas& c) {
         c.Brush().SetColor(clYellow);
         c.Pen().SetColor(clBlue);
         c.Pen().SetWidth(3);
         c.Rectangle({2, 2, 15, 12});
         c.Pen().SetWidth(1);
         c.Brush().SetStyle(TBrushStyle::bsClear);
         c.Rectangle({10, 8, 28, 19});
       }},
      {"straight lines both ways",
       [](TCanvas& c) {
         c.Pen().SetColor(clGreen);
         c.MoveTo(2, 3);
         c.LineTo(20, 3);
         c.LineTo(20, 15);
         c.Pen().SetWidth(3);
         c.LineTo(6, 15);
         c.LineTo(6, 5);
       }},
      {"pixels and focus rectangles",
       [](TCanvas& c) {
         c.Brush().SetColor(clNavy);
         c.FillRect({0, 0, 12, 10});
         c.SetPixels(3, 3, clLime);
         // x = 40 lies beyond the 30-pixel width, so the replay must drop this pixel as the model
         // does.
         c.SetPixels(40, 3, clLime);
         c.DrawFocusRect({1, 1, 25, 17});
         c.DrawFocusRect({5, 6, 6, 9});
       }},
      {"transparent and stretched images",
       [&source](TCanvas& c) {
         TBitmap glyph;
         glyph.Assign(source);
         // Pixels of the glyph where (x+y)%3 == 0 are red and must let the background show
         // through.
         glyph.SetTransparent(true);
         glyph.SetTransparentColor(clRed);
         c.Draw(3, 2, glyph);
         // The 5x4 source is stretched to 10x8, so the replay must pick the same source pixel for
         // each destination pixel.
         c.StretchDraw({12, 4, 22, 12}, source);
       }},
  };
  for (const auto& [name, drawing] : cases) {
    SCOPED_TRACE(name);
    TBitmap bitmap;
    bitmap.SetSize(30, 20);
    drawing(bitmap.Canvas());
    EXPECT_EQ(Differences(bitmap), std::vector<std::string>{});
  }
}

TEST_F(CanvasPainterTest, CopiesGoThroughTheNamedRasterOperations) {
  TBitmap source;
  source.SetSize(6, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      source.SetPixel(x, y, static_cast<TColor>(0x102030 * (x + 1) + 0x050A0F * y));
  for (std::uint32_t rop :
       {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, SRCERASE, NOTSRCCOPY, NOTSRCERASE, MERGECOPY,
        MERGEPAINT, PATCOPY, PATPAINT, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS}) {
    SCOPED_TRACE(rop);
    TBitmap bitmap;
    bitmap.SetSize(16, 12);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(static_cast<TColor>(0x3366CC));
    // Only the left nine columns are painted, so the copy covers both painted and untouched
    // destination; the brush colour set next is the pattern that the PAT operations use.
    canvas.FillRect({0, 0, 9, 12});
    canvas.Brush().SetColor(static_cast<TColor>(0x55AA0F));
    canvas.SetCopyMode(rop);
    // The destination is 12x6 and the source {-1,1,5,4} is 6x3, so this copy also doubles in both
    // directions and reads one column left of the source.
    canvas.CopyRect({2, 3, 14, 9}, source.Canvas(), {-1, 1, 5, 4});
    canvas.Draw(9, 0, source);
    EXPECT_EQ(Differences(bitmap), std::vector<std::string>{});
  }
}

TEST_F(CanvasPainterTest, TextLandsOnTheModelsLinesAndAlignsByItsRealWidth) {
  TBitmap bitmap;
  bitmap.SetSize(120, 60);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetName(Gb("宋体"));
  canvas.Font().SetHeight(-12);
  canvas.Font().SetCharset(GB2312_CHARSET);
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  const std::string text = Gb("材料差异");
  // This line height is the height of the box the ink must fit in.
  const int line = FontTextHeight(canvas.Font());

  canvas.TextOut(10, 5, text);
  const QRect outText = Ink(Replay(bitmap));
  // The box is one pixel wider than TextWidth, leaving room for one pixel of glyph overhang.
  EXPECT_TRUE(QRect(10, 5, canvas.TextWidth(text) + 1, line).contains(outText))
      << outText.x() << "," << outText.y() << " " << outText.width() << "x" << outText.height();
  EXPECT_GE(outText.width(), canvas.TextWidth(text) * 3 / 4);  // real glyphs, not boxes
  EXPECT_GE(outText.height(), 8);

  // Centred in a box: the ink's middle is the box's middle.
  canvas.ClearOperations();
  const TRect box{0, 20, 120, 60};
  // The box spans x 0..120 and y 20..60, so its middle is (60,40); the checks allow 2 pixels
  // either way.
  canvas.DrawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const QRect centred = Ink(Replay(bitmap));
  EXPECT_NEAR(centred.center().x(), 60, 2);
  EXPECT_NEAR(centred.center().y(), 40, 2);

  // Clipped to its rectangle; the font's colour; a solid brush fills behind the text.
  canvas.ClearOperations();
  canvas.Font().SetColor(clRed);
  canvas.Brush().SetColor(clBlack);
  canvas.TextRect({10, 5, 30, 40}, 10, 5, text);
  const QImage clipped = Replay(bitmap);
  // (31,10) is just right of the clip rectangle {10,5,30,40} and stays white; (10,5) is its
  // corner, where the solid black brush shows.
  EXPECT_EQ(clipped.pixel(31, 10) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(clipped.pixel(10, 5) & 0xFFFFFF, 0x000000u);
  bool red = false;
  // Only the first line inside the clip rectangle is scanned for any pixel whose red channel is
  // above 128.
  for (int x = 10; x < 30; ++x)
    for (int y = 5; y < 5 + line; ++y)
      red = red || qRed(clipped.pixel(x, y)) > 128;
  EXPECT_TRUE(red);
}

TEST_F(CanvasPainterTest, TextWithoutAFontShowsInTheDefaultFont) {
  TCanvasOp op;
  op.kind = TCanvasOpKind::TextOut;
  op.point = {2, 2};
  op.text = Gb("材料");
  op.brush.SetStyle(TBrushStyle::bsClear);
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The lone operation carries no font set, so painting it directly shows whether the painter
  // falls back to a default font.
  qtui::PaintOperations(painter, {op});
  // Painting is ended before Ink reads the image, so the image is complete.
  painter.end();
  EXPECT_FALSE(Ink(image).isEmpty());
}

TEST_F(CanvasPainterTest, FontsShowInTheCjkFamilyOfTheirCharacterSet) {
  struct Case {
    const char* name;
    int charset;
    int height;
    const char* family;
    int pixels;
  };
  // The expected family follows the character set, not the name; a positive height such as 15 is a
  // cell height and becomes the smaller 13-pixel size, while a negative one is used as the size
  // directly.
  for (const Case& c : {Case{"宋体", GB2312_CHARSET, -12, "Noto Sans CJK SC", 12},
                        Case{"MS Sans Serif", DEFAULT_CHARSET, -11, "Noto Sans CJK SC", 11},
                        Case{"细明体", CHINESEBIG5_CHARSET, 15, "Noto Sans CJK TC", 13},
                        Case{"Tahoma", CHINESEBIG5_CHARSET, -13, "Noto Sans CJK TC", 13}}) {
    SCOPED_TRACE(c.name);
    TFont font;
    font.SetName(Gb(c.name));
    font.SetCharset(c.charset);
    font.SetHeight(c.height);
    const QFont real = qtui::ToQFont(font);
    EXPECT_EQ(real.pixelSize(), c.pixels);
    // QFontInfo reports the family Qt actually resolved, not the family that was asked for.
    EXPECT_EQ(QFontInfo(real).family(), QString::fromUtf8(c.family));
  }
  TFont bold;
  bold.SetStyle(fsBold | fsUnderline);
  EXPECT_TRUE(qtui::ToQFont(bold).bold());
  EXPECT_TRUE(qtui::ToQFont(bold).underline());
  // The Windows names resolve to the CJK family wherever Qt meets them.
  EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8("宋体"))).family(), "Noto Sans CJK SC");
}

}  // namespace
}  // namespace ox
