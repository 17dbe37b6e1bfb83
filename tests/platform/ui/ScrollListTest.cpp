#include <gmock/gmock.h>

#include "platform/ui/ScrollList.hpp"
#include "platform/ui/Text.hpp"
#include "tests/platform/ui/UiFixture.hpp"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class ScrollListTest : public UiTest {
 protected:
  // A 600 x 1000 viewport in the middle of the screen (top edge at y = 460), and an inactive
  // row template with a label.
  ScrollList* MakeList(bool horizontal = false) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* viewport = Element("Viewport", canvas, {0, 0}, {600, 1000});
    auto* list = viewport->gameObject().AddComponent<ScrollList>();
    RectTransform* row = Element("Row", viewport, {0, 0}, {600, 150});
    row->gameObject().AddComponent<Text>();
    row->gameObject().SetActive(false);
    list->itemTemplate = &row->gameObject();
    list->horizontal = horizontal;
    list->fillItem = [this](GameObject& item, int index) {
      filled.push_back(index);
      item.GetComponent<Text>()->text = "Level " + std::to_string(index + 1);
    };
    return list;
  }

  // The item objects made so far (shown or waiting to be shown again).
  static int Clones(const ScrollList& list) {
    int n = 0;
    for (const Transform* child : list.transform().children())
      n += child->gameObject().name() == "Row(Clone)";
    return n;
  }

  static std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
  }

  std::vector<int> filled;
};

TEST_F(ScrollListTest, OnlyTheVisibleItemsExistAndScrollingFillsTheOnesThatComeIn) {
  ScrollList* list = MakeList();
  list->itemHeight = [](int) { return 150.0f; };
  list->itemWidth = [](int) { return 800.0f; };
  list->Initialize(300);
  EXPECT_EQ(list->itemCount(), 300);
  EXPECT_THAT(list->visibleIndices(), ElementsAreArray(Range(0, 6)));  // 7 x 150 covers 1000
  EXPECT_THAT(filled, ElementsAreArray(Range(0, 6)));
  EXPECT_EQ(Clones(*list), 7);
  EXPECT_EQ(list->ItemAt(0)->GetComponent<Text>()->text, "Level 1");

  filled.clear();
  list->SetScrollPosition(160);
  EXPECT_THAT(list->visibleIndices(), ElementsAreArray(Range(1, 7)));
  EXPECT_THAT(filled, ElementsAre(7));  // item 0's object now shows item 7
  EXPECT_EQ(Clones(*list), 7);
  EXPECT_EQ(list->ItemAt(7)->GetComponent<Text>()->text, "Level 8");
  EXPECT_EQ(list->ItemAt(0), nullptr);

  // Item 1 starts at 150, 10 above the viewport's top edge; it is 800 wide and centred.
  Vector2 corners[4];
  list->ItemAt(1)->GetComponent<RectTransform>()->GetScreenCorners(corners);
  EXPECT_EQ(corners[1], Vector2(140, 450));
  EXPECT_EQ(corners[3], Vector2(940, 600));

  filled.clear();
  list->ScrollTo(299);  // as far as the content allows
  EXPECT_FLOAT_EQ(list->scrollPosition(), 300 * 150 - 1000);
  EXPECT_THAT(list->visibleIndices(), ElementsAreArray(Range(293, 299)));
  EXPECT_THAT(filled, ElementsAreArray(Range(293, 299)));
  EXPECT_LE(Clones(*list), 8);
  list->SetScrollPosition(-50);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
}

TEST_F(ScrollListTest, AHorizontalListLaysItemsOutFromTheLeftWithSpacing) {
  ScrollList* list = MakeList(true);
  list->spacing = 20;
  list->itemWidth = [](int i) { return 100.0f + 10 * i; };  // 100, 110, 120, ...
  list->Initialize(10);
  // Starts: 0, 120, 250, 390, 540, 700: the sixth item begins past the 600 wide viewport.
  EXPECT_THAT(list->visibleIndices(), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_FLOAT_EQ(list->maxScrollPosition(), 1450 + 20 * 9 - 600);

  list->SetScrollPosition(250);
  EXPECT_THAT(list->visibleIndices(), ElementsAre(2, 3, 4, 5));
  Vector2 corners[4];
  list->ItemAt(3)->GetComponent<RectTransform>()->GetScreenCorners(corners);
  // The viewport's left edge is at 240; item 3 starts 390 - 250 = 140 further, spans its height.
  EXPECT_EQ(corners[1], Vector2(380, 460));
  EXPECT_EQ(corners[3], Vector2(510, 1460));

  // Fewer items than fit: nothing to scroll, the position comes back to 0.
  list->Initialize(2);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
  EXPECT_THAT(list->visibleIndices(), ElementsAre(0, 1));
}
