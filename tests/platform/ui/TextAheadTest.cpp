/*
 * Checks that readying a label's glyphs before it is drawn saves work without changing a pixel. A
 * label describes its text as a TextAhead, whose Prepare fills the font's glyph cache and returns
 * how much was new, so 0 means that everything was already kept. Labels under comparison get a
 * font each, since a shared cache would make the second one warm as well. Other tests check that a
 * routine spreads the work over frames, and that labels listed from a template, before its objects
 * exist, match the instantiated ones.
 */
#include <gtest/gtest.h>

#include "platform/content/Instantiate.hpp"
#include "platform/content/Template.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/ui/PaintAhead.hpp"
#include "platform/ui/Text.hpp"
#include "tests/platform/ui/UiFixture.hpp"

namespace {

// A font of its own, so its glyph cache starts empty.
std::shared_ptr<const Font> FreshFont() {
  std::string error;
  return Font::Open(Font::kDefaultFile, error);
}

bool SamePixels(const Texture* a, const Texture* b) {
  // A missing picture equals nothing, not even another missing one, so two labels that drew
  // nothing do not pass.
  if (!a || !b || a->width() != b->width() || a->height() != b->height()) return false;
  for (int y = 0; y < a->height(); ++y)
    for (int x = 0; x < a->width(); ++x)
      if (!(a->GetPixel(x, y) == b->GetPixel(x, y))) return false;
  return true;
}

class Host : public Behaviour {};

}  // namespace

// 1080 x 1920 at a canvas scale of 0.75, so glyph pens fall between pixels.
class TextAheadTest : public UiTest {
 protected:
  void SetUp() override {
    SetScreen(810, 1440);
    canvas = MakeCanvas("Canvas");
  }
  Text* Label(const std::string& name, std::shared_ptr<const Font> font, const std::string& text) {
    auto* label = Element(name, canvas, {0, 0}, {700, 400})->gameObject().AddComponent<Text>();
    label->font = std::move(font);
    // At the scale of 0.75 this is 35.25 pixels, so the size is no whole number either.
    label->fontSize = 47;
    label->alignment = TextAnchor::MiddleCenter;
    label->text = text;
    return label;
  }
  Canvas* canvas = nullptr;
};

TEST_F(TextAheadTest, ALabelReadiedAheadDrawsAsOneDrawnCold) {
  struct Case {
    const char* readied;  // what was readied; the label shows `shown`
    const char* shown;
  };
  const Case cases[] = {
      {"Close in 3 s", "Close in 3 s"},
      {"A real advert would play here. <color=#ff8800>Tap it</color> to visit the advertiser.",
       "A real advert would play here. <color=#ff8800>Tap it</color> to visit the advertiser."},
      // Its text changed before it was drawn: what shows is the new one.
      {"Level 4", "Level 5, a longer title that wraps onto a second line"},
  };
  for (const Case& c : cases) {
    Text* cold = Label("Cold", FreshFont(), c.shown);
    Text* readied = Label("Readied", FreshFont(), c.readied);
    std::optional<TextAhead> ahead = readied->Ahead(c.readied);
    ASSERT_TRUE(ahead);
    EXPECT_GT(ahead->Prepare(), 0) << c.readied;
    EXPECT_EQ(ahead->Prepare(), 0) << "kept: " << c.readied;
    // Set after readying, so in the last case the label has to lay out a text it was not readied
    // for.
    readied->text = c.shown;
    // One capture draws both labels. They overlap on the screen, so their own pictures are
    // compared, not the frame.
    Screenshot::Capture(engine);
    EXPECT_TRUE(SamePixels(cold->picture(), readied->picture())) << c.shown;
    if (std::string(c.readied) == c.shown)
      EXPECT_EQ(readied->Ahead(c.shown)->Prepare(), 0) << "drawing rasterised nothing more: " << c.shown;
    Destroy(&cold->gameObject());
    Destroy(&readied->gameObject());
  }
}

TEST_F(TextAheadTest, AFontRendersTheSameLineWithItsGlyphsKeptOrNot) {
  auto cold = FreshFont(), warm = FreshFont();
  const std::string line = "Watch to the end, 1/3 \xC3\xA9t\xC3\xA9";
  for (int size : {13, 66}) {
    warm->Prepare(line, size);
    // Once the whole line, with an end far past it, and once a piece from inside the line.
    for (auto [from, to] : {std::pair{0, 1 << 20}, std::pair{17, 120}}) {
      Font::LinePart a = cold->Render(line, size, from, to), b = warm->Render(line, size, from, to);
      // Equal pictures set down at different places would still differ on the screen.
      EXPECT_EQ(a.left, b.left);
      EXPECT_TRUE(SamePixels(a.picture.get(), b.picture.get())) << size << " from " << from;
    }
  }
}

TEST_F(TextAheadTest, PaintAheadReadiesOneLabelAFrameInOrder) {
  std::vector<TextAhead> texts;
  for (const char* text : {"First", "Second", "Third"})
    texts.push_back(*Label(text, FreshFont(), text)->Ahead(text));
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  host->StartRoutine(PaintAhead({}, texts));
  engine.Step();  // the frame it started in
  engine.Step();
  EXPECT_EQ(texts[0].Prepare(), 0) << "the first label is readied the next frame";
  // This check itself readies the second label, but the routine still spends its next frame on
  // that label, so the third has work left after one more step.
  EXPECT_GT(texts[1].Prepare(), 0) << "and no other";
  engine.Step();
  EXPECT_GT(texts[2].Prepare(), 0) << "the second label's turn comes first";
}

TEST_F(TextAheadTest, ATemplatesLabelsAreListedAsTheyWillShow) {
  auto loaded = Template::FromText(engine.content(), R"json({
    "name": "Card", "layer": 5,
    "components": [ { "type": "Canvas", "referenceResolution": [1080, 1920] }, { "type": "RectTransform" } ],
    "children": [ {
      "name": "Panel", "layer": 5,
      "components": [ { "type": "RectTransform", "sizeDelta": [900, 1400] } ],
      "children": [ {
        "name": "Body", "layer": 5,
        "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-80, -900] },
          { "type": "Text", "text": "Tap it to visit the advertiser", "fontSize": 44, "alignment": "MiddleCenter" } ]
      }, {
        "name": "Notch", "layer": 5,
        "components": [ { "type": "RectTransform" }, { "type": "SafeArea" } ],
        "children": [ { "name": "Inside", "layer": 5, "components": [ { "type": "Text", "text": "left out" } ] } ]
      } ] } ] })json",
                                   "Card.json");
  ASSERT_TRUE(loaded.asset);
  std::vector<TextAhead> texts;
  // Works from the template's tree, before Instantiate. Body's box is 900 - 80 = 820 by 1400 - 900
  // = 500 canvas units; the text under the SafeArea is not listed.
  ListAhead(loaded.asset->tree(), texts);
  ASSERT_EQ(texts.size(), 1u);

  GameObject* card = Instantiate(*loaded.asset);
  auto* body = card->transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<Text>();
  std::optional<TextAhead> live = body->Ahead(body->text);
  ASSERT_TRUE(live);
  // Compared exactly: another scale or box would ready glyphs for a layout that the live label
  // does not draw.
  EXPECT_EQ(texts[0].text, live->text);
  EXPECT_EQ(texts[0].fontSize, live->fontSize);
  EXPECT_EQ(texts[0].scale, live->scale);
  EXPECT_EQ(texts[0].box.width, live->box.width);
  EXPECT_EQ(texts[0].box.height, live->box.height);
  EXPECT_EQ(texts[0].box.alignment, live->box.alignment);
}
