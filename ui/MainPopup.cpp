/*
 * Fills the HUD for a level and decides whether its hint costs an advert. Init sets the labels and
 * clears isBuyHint; ShowHint either opens the hint directly or goes through a rewarded video, and
 * both paths end in OpenHint, which sets isBuyHint so that further presses are free until the next
 * Init. CheckHint redraws the button from that state and must follow each change to it.
 * ShowTutorial adds a hand to the same button and ties its life to level events and the press.
 */
#include "ui/MainPopup.hpp"

#include <memory>

#include "core/DataManager.hpp"
#include "core/LevelManager.hpp"
#include "framework/ads/Advertisements.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/content/Resources.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/Button.hpp"
#include "ui/FreeBrain.hpp"
#include "ui/HintButton.hpp"
#include "ui/HintPopup.hpp"
#include "ui/UIManager.hpp"

namespace {

constexpr const char* kHintPlacement = "ShowHint";

}  // namespace

// Looked up afresh on each call, so callers must handle null for both a missing button and one
// without the component.
HintButton* MainPopup::Hint() const {
  return hintButton ? hintButton->GetComponent<HintButton>() : nullptr;
}

UIPopup* MainPopup::Init(const std::vector<std::any>& param) {
  isBuyHint = false;
  std::string line = TextParameter(param, 0), title = TextParameter(param, 1);
  if (levelLabel) levelLabel->text = line;
  if (levelTitle) levelTitle->text = title;
  CheckHint();  // reports a missing hint button
  if (HintButton* button = Hint()) button->SwitchIcon(DataManager::CurrentLevelDisplay() != 0);
  return UIPopup::Init(param);
}

void MainPopup::ListAhead(const std::string& line, const std::string& title, std::vector<TextAhead>& texts) const {
  // Appends to texts without clearing it; a missing label, or one whose Ahead returns nothing,
  // adds no entry.
  for (auto [label, text] : {std::pair{levelLabel.get(), &line}, std::pair{levelTitle.get(), &title}})
    if (label)
      if (std::optional<TextAhead> ahead = label->Ahead(*text)) texts.push_back(std::move(*ahead));
}

void MainPopup::CheckHint() {
  if (HintButton* button = Hint())
    button->ChangeState(DataManager::IsFreeHint() || isBuyHint);
  else
    Log::Error("MainPopup on '" + name() + "': hintButton has no HintButton");
}

void MainPopup::Start() {
  // The handler holds a Ref instead of a bare this, so a call after the popup is gone does
  // nothing. A change of the Brain total can thereby refresh the badge without a new Init.
  brainToken_ = DataManager::OnChangeBrain().Subscribe([self = Ref<MainPopup>(this)] {
    if (self) self->CheckHint();
  });
}

void MainPopup::OnDestroy() { DataManager::OnChangeBrain().Unsubscribe(brainToken_); }

void MainPopup::ShowTutorial() {
  Log::Info("show tutorial");
  auto hand = Resources::Load<Template>(kHandPath);
  if (!hand) return;
  Button* button = hintButton ? hintButton->GetComponent<Button>() : nullptr;
  if (!button) {
    Log::Error("MainPopup on '" + name() + "': hintButton has no Button; no tutorial hand");
    return;
  }
  // The hand goes at the first of a level win, another level beginning (a jump or a reload) or a
  // hint press, and unhooks itself from all three: it points at this level's hint only.
  struct Hook {
    Ref<GameObject> hand;
    Ref<Button> button;
    EventToken onComplete, onCreated, onClick;
  };
  // The tokens exist only after subscribing, yet remove needs all three. Its copies share this one
  // Hook, so whichever runs first sees the tokens filled in below.
  auto hook = std::make_shared<Hook>();
  hook->hand = Instantiate(hand, &hintButton->transform());
  hook->button = button;
  auto remove = [hook] {
    // The hand is a child of the hint button and may already have gone with it, hence the checks
    // on both Refs.
    if (hook->hand) Destroy(hook->hand.get());
    LevelManager::OnCompleteLevel().Unsubscribe(hook->onComplete);
    LevelManager::OnLevelCreated().Unsubscribe(hook->onCreated);
    if (hook->button) hook->button->onClick.RemoveListener(hook->onClick);
  };
  hook->onComplete = LevelManager::OnCompleteLevel().Subscribe(remove);
  hook->onCreated = LevelManager::OnLevelCreated().Subscribe(remove);
  hook->onClick = button->onClick.AddListener(remove);
}

void MainPopup::ShowHint() {
  if (DataManager::IsFreeHint() || isBuyHint) {
    OpenHint();
    return;
  }
  Korvan::Ads::Advertisements::Instance()->ShowRewardedVideo(
      [self = Ref<MainPopup>(this)](bool) {
        if (self) self->OpenHint();
      },
      kHintPlacement);
}

void MainPopup::OpenHint() {
  // Set before the level is looked up, so the hint stays free even if there was no level to show
  // it for.
  isBuyHint = true;
  if (LevelBase* level = LevelManager::Instance()->CurrentLevel()) {
    UIManager::Instance()->ShowPopup<HintPopup>({level->tileHint});
    level->ShowHint();
  } else {
    Log::Warning("MainPopup: no current level, so no hint to show");
  }
  // The badge must go now that isBuyHint is true.
  CheckHint();
}

void MainPopup::GetFreeBrain() { FreeBrain::Request(); }

void MainPopup::Reflect(TypeBuilder<MainPopup>& t) {
  t.Base<UIPopup>();
  t.Field("levelLabel", &MainPopup::levelLabel)
      .Field("levelTitle", &MainPopup::levelTitle)
      .Field("adsButton", &MainPopup::adsButton)
      .Field("hintButton", &MainPopup::hintButton)
      .Field("hitMask", &MainPopup::hitMask)
      .Field("hintEffect", &MainPopup::hintEffect)
      .Field("freeCoinPos", &MainPopup::freeCoinPos);
  t.Method("ShowHint", &MainPopup::ShowHint).Method("GetFreeBrain", &MainPopup::GetFreeBrain);
}

REGISTER_COMPONENT(MainPopup)
