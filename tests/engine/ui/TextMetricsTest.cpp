// Text measured with the UI font: preferred sizes, wrapping, rich-text tags
// and the glyph quads of the generated mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

namespace engine {
namespace {

class TextMetricsTest : public UIFixture {
 protected:
  Text* Label(const std::string& s, int size = 20, Vector2 rect = {200, 50}) {
    Text* text = MakeUI("label", MakeCanvas(), {0, 0}, rect)->AddComponent<Text>();
    text->SetFontSize(size);
    text->SetText(s);
    return text;
  }
  static float LineHeight(float size) { return Font::Default().lineHeight(size); }
};

TEST_F(TextMetricsTest, TheSystemFontIsRead) { EXPECT_TRUE(Font::Default().loaded()); }

TEST_F(TextMetricsTest, WidthGrowsWithTheTextAndScalesWithTheFontSize) {
  Text* text = Label("Hello", 20);
  const float hello = text->preferredWidth();
  EXPECT_GT(hello, 20);
  text->SetText("Hello, world");
  const float longer = text->preferredWidth();
  EXPECT_GT(longer, hello);
  text->SetFontSize(40);
  EXPECT_NEAR(text->preferredWidth(), 2 * longer, 1e-3f);
  // Kerned: "AV" is narrower than its letters measured apart.
  text->SetText("AV");
  const float pair = text->preferredWidth();
  text->SetText("A");
  const float a = text->preferredWidth();
  text->SetText("V");
  EXPECT_LT(pair, a + text->preferredWidth());
}

TEST_F(TextMetricsTest, PreferredWidthIsTheLongestLineAndHeightCountsTheLines) {
  Text* text = Label("short\na much longer line\nmid line", 20, {1000, 50});
  const float longest = text->preferredWidth();
  text->SetText("a much longer line");
  EXPECT_EQ(text->preferredWidth(), longest);
  const float one = text->preferredHeight();
  EXPECT_NEAR(one, LineHeight(20), 1e-4f);
  text->SetText("a\nb\nc");
  EXPECT_NEAR(text->preferredHeight(), LineHeight(20) * 3, 1e-3f);
  text->SetLineSpacing(1.5f);
  EXPECT_NEAR(text->preferredHeight(), LineHeight(20) * (1 + 2 * 1.5f), 1e-3f);
  text->SetText("");
  EXPECT_EQ(text->preferredWidth(), 0);
  EXPECT_EQ(text->preferredHeight(), 0);
}

TEST_F(TextMetricsTest, WrappingInTheRectWidthGrowsTheHeight) {
  const std::string sentence = "The quick brown fox jumps over the lazy dog";
  Text* text = Label(sentence, 20, {10000, 50});
  const float unwrapped = text->preferredWidth();
  EXPECT_NEAR(text->preferredHeight(), LineHeight(20), 1e-4f);
  RectTransform* rt = text->rectTransform();
  // Exactly as wide as the text: still one line.
  rt->SetSizeDelta({unwrapped, 50});
  EXPECT_NEAR(text->preferredHeight(), LineHeight(20), 1e-4f);
  rt->SetSizeDelta({unwrapped / 2, 50});
  const float two = text->preferredHeight();
  EXPECT_GE(two, LineHeight(20) * 2 - 1e-3f);
  rt->SetSizeDelta({unwrapped / 4, 50});
  EXPECT_GT(text->preferredHeight(), two);
  // The preferred width stays the unwrapped one.
  EXPECT_EQ(text->preferredWidth(), unwrapped);
  // Overflowing text does not wrap.
  text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  EXPECT_NEAR(text->preferredHeight(), LineHeight(20), 1e-4f);
  // A word wider than the rect is broken between its letters.
  text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
  text->SetText("Supercalifragilistic");
  rt->SetSizeDelta({text->preferredWidth() / 3, 50});
  EXPECT_GE(text->preferredHeight(), LineHeight(20) * 3 - 1e-3f);
}

TEST_F(TextMetricsTest, RichTextTagsTakeNoRoom) {
  Text* text = Label("Gold 100", 24);
  const float plain = text->preferredWidth();
  for (const char* marked : {"<color=#FFD700>Gold</color> 100", "<size=48>Gold 100</size>", "<b>Gold</b> <i>100</i>"}) {
    SCOPED_TRACE(marked);
    text->SetText(marked);
    EXPECT_NEAR(text->preferredWidth(), plain, 1e-4f);
  }
  // Without rich text, and for markup the UI does not know, the brackets are text.
  text->SetText("<b>Gold</b> 100");
  text->SetRichText(false);
  EXPECT_GT(text->preferredWidth(), plain);
  text->SetRichText(true);
  text->SetText("<blink>Gold 100");
  EXPECT_GT(text->preferredWidth(), plain);
}

TEST_F(TextMetricsTest, GlyphQuadsFollowTheCharactersAndTheAlignment) {
  Text* text = Label("ab c", 20, {200, 50});
  std::vector<GlyphQuad> quads = text->glyphQuads();
  ASSERT_EQ(quads.size(), 3u);  // the space has no quad
  EXPECT_EQ(quads[0].codepoint, U'a');
  EXPECT_EQ(quads[2].charIndex, 3);
  EXPECT_LT(quads[0].box.xMax(), quads[2].box.x);
  // Upper left: the text starts at the rect's left edge, under its top.
  const Rect r = text->rectTransform()->rect();
  EXPECT_NEAR(quads[0].box.x, r.x, 2);
  EXPECT_LT(quads[0].box.yMax(), r.yMax());
  // Centred: equal room on both sides.
  text->SetAlignment(TextAnchor::MiddleCenter);
  quads = text->glyphQuads();
  const float left = quads.front().box.x - r.x, right = r.xMax() - quads.back().box.xMax();
  EXPECT_NEAR(left, right, 3);
  // The mesh holds one quad per glyph, in the text's colour.
  text->SetColor(Color(1, 0, 0, 1));
  EXPECT_EQ(text->mesh().currentVertCount(), 12);
  EXPECT_EQ(text->mesh().GetUIVertex(0).color, Color(1, 0, 0, 1));
}

TEST_F(TextMetricsTest, TruncatedLinesAreDroppedAndBestFitShrinksToTheRect) {
  Text* text = Label("one\ntwo\nthree", 20, {200, LineHeight(20) * 2 + 1});
  EXPECT_EQ(text->glyphQuads().size(), 6u);  // "one", "two"
  text->SetVerticalOverflow(VerticalWrapMode::Overflow);
  EXPECT_EQ(text->glyphQuads().size(), 11u);
  text->SetVerticalOverflow(VerticalWrapMode::Truncate);
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(4);
  text->SetResizeTextMaxSize(40);
  const int fitted = text->drawnFontSize();
  EXPECT_LT(fitted, 20);
  EXPECT_LE(LineHeight(static_cast<float>(fitted)) * 3, text->rectTransform()->rect().height);
  EXPECT_GT(LineHeight(static_cast<float>(fitted + 1)) * 3, text->rectTransform()->rect().height);
  EXPECT_EQ(text->glyphQuads().size(), 11u);
}

TEST_F(TextMetricsTest, BadUtf8AndUnknownGlyphsAreMeasuredNotRefused) {
  const std::u32string shown = TextGenerator::DisplayedText("a\xff\xfe" "b\xe4\xb8", false);
  EXPECT_EQ(shown, (std::u32string{U'a', U'\uFFFD', U'\uFFFD', U'b', U'\uFFFD', U'\uFFFD'}));
  // A CJK ideograph the font lacks counts as a full em.
  EXPECT_NEAR(Font::Default().Advance(U'\u6C34', 30), 30, 1e-4f);
}

TEST_F(TextMetricsTest, RichTextColoursFollowTheirTagsNestedAndFallBackOnTheOneOutside) {
  const Color base(1, 1, 1, 0.5f);
  struct Case {
    const char* text;
    std::vector<Color> expected;  // one per displayed character
  };
  const Color red(1, 0, 0, 0.5f), green(0, 128 / 255.0f, 0, 0.5f), clear(0, 0, 1, 128 / 255.0f * 0.5f);
  const Case cases[] = {
      {"a<color=red>b</color>c", {base, red, base}},
      {"<color=#FF0000>a<color=green>b</color>c</color>d", {red, green, red, base}},
      {"<color=#0000FF80>a</color>", {clear}},  // the tag's alpha, times the text's
      {"<color=\"RED\">a", {red}},             // quoted, any case, never closed
      {"<color=nothing>a</color>b", {base, base}},
      {"a</color>b\r", {base, base}},           // a close with none open; a return shows nothing
  };
  for (const Case& c : cases) {
    const std::vector<Color> colours = TextGenerator::DisplayedColors(c.text, true, base);
    ASSERT_EQ(colours.size(), c.expected.size()) << c.text;
    ASSERT_EQ(colours.size(), TextGenerator::DisplayedText(c.text, true).size()) << c.text;
    for (size_t i = 0; i < colours.size(); ++i)
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(colours[i][k], c.expected[i][k], 1e-6f) << c.text << " at " << i;
  }
  // Without rich text the tags are characters, all in the base colour.
  EXPECT_EQ(TextGenerator::DisplayedColors("<color=red>a", false, base), std::vector<Color>(12, base));
}

}  // namespace
}  // namespace engine
