/*
 * Shows the running event in a panel, or a notice when there is none. Refresh reads the event from
 * the ranking manager, switches between the two parts and fills in the labels. Nothing here
 * refreshes by itself, so the owner has to call Refresh after the ranking data changes.
 */
#include "screens/lobby/WindowEventInfo.h"

#include <chrono>
#include <cstdio>

#include "engine/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"
#include "records/RankingManager.h"

namespace daifugo::lobby {

void WindowEventInfo::Refresh() {
  RankingManager* ranking = RankingManager::instance();
  // A missing manager counts the same as no event, so the panel falls back to the notice.
  const RankingMasterData* event = ranking != nullptr ? ranking->eventMaster() : nullptr;
  if (engine::Object* none = noEventRoot.get()) none->SetActive(event == nullptr);
  if (engine::Object* info = eventInfoRoot.get()) info->SetActive(event != nullptr);
  // The labels keep their old texts, which stay hidden with the info part.
  if (event == nullptr) return;
  if (title) title->SetText(event->name);
  if (detail) detail->SetText(event->detail);
  if (endTime) endTime->SetText(EndTimeText(event->endTime));
}

std::string WindowEventInfo::EndTimeText(engine::net::wire::DateTime end) {
  using namespace std::chrono;
  const sys_days day = floor<days>(end);
  const year_month_day date(day);
  // What remains after taking off the whole days is the time of day, with seconds dropped. An end
  // on 5 March at 09:07:45 gives "3/5 09:07まで". No time zone is applied, so the clock is that of
  // the value passed in.
  const hh_mm_ss clock(floor<minutes>(end - day));
  // The longest result, such as "12/31 23:59", takes 11 characters and the closing zero, well
  // within the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%u/%u %02d:%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()));
  return std::string(text) + "まで";
}

WindowEventInfo& WindowEventInfo::Build(engine::Object& parent, float x, float y) {
  using namespace uibuild;
  engine::Object* root = Child(parent, "WindowEventInfo", x, y);
  auto* panel = root->AddComponent<WindowEventInfo>();
  SpriteChild(*root, "Frame", "ui", "list_player_base", 560, 124, 2);
  engine::Object* none = Child(*root, "NoEvent");
  LabelChild(*none, "Label", kNoEvent, 24, 520, 40, 3)->SetColor(kTextDark);
  engine::Object* info = Child(*root, "EventInfo");
  engine::ui::Label* name = LabelChild(*info, "Title", "", 28, 520, 36, 3, 0, 36);
  name->SetColor({0.78f, 0.16f, 0.16f, 1.0f});
  engine::ui::Label* about = LabelChild(*info, "Detail", "", 20, 520, 44, 3, 0, -2);
  about->SetColor(kTextDark);
  engine::ui::Label* until = LabelChild(*info, "EndTime", "", 22, 520, 30, 3, 0, -40);
  until->SetColor(kTextDark);
  panel->noEventRoot = none;
  panel->eventInfoRoot = info;
  panel->title = name;
  panel->detail = about;
  panel->endTime = until;
  // Starts with the notice showing, so the empty labels are not seen before the first Refresh.
  info->SetActive(false);
  return *panel;
}

}  // namespace daifugo::lobby
