/*
 * Handles the title's friend search and the request that follows it. Open() connects SearchFriend
 * to the scene's overlay and dialog; a hit comes back to OnFound(), which hands the player to
 * RequestFriend, and the outcome of the request comes back to OnResult(), which puts it into a
 * dialog. Both helpers are components on the same root as the window. Their callbacks hold a Ref
 * to it, so an answer that arrives after the window is gone is ignored.
 */
#include "screens/friends/WindowSearchFriendTitle.h"

#include "engine/ui/BoxCollider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/PlayerView.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "screens/friends/WindowFriend.h"

namespace daifugo {
namespace {

// Null when the scene has no template cache. It is handed over as a function, so the overlay is
// looked up at each call and not once when the window opens.
DialogConnecting* SceneConnecting() {
  TemplateCache* cache = TemplateCache::OfScene();
  return cache != nullptr ? cache->Get<DialogConnecting>() : nullptr;
}

// The same lookup for the dialog. SearchFriend receives it as a getter, while OnResult() calls it
// directly and gives up on null.
Dialog* SceneDialog() {
  TemplateCache* cache = TemplateCache::OfScene();
  return cache != nullptr ? cache->Get<Dialog>() : nullptr;
}

}  // namespace

void WindowSearchFriendTitle::Open() {
  object().SetActive(true);
  ShowInput();
  engine::Ref<WindowSearchFriendTitle> self(this);
  if (SearchFriend* search = searchFriend.get()) {
    // Passed anew on each Open(), together with the two getters, so the search is connected before
    // its button can be pressed.
    search->Open(&SceneConnecting, &SceneDialog, [self](const FriendInfoRv& found) {
      if (WindowSearchFriendTitle* w = self.get()) w->OnFound(found);
    });
  }
}

void WindowSearchFriendTitle::ShowInput() {
  if (engine::Object* panel = inputPanel.get()) panel->SetActive(true);
  if (engine::Object* panel = foundPanel.get()) panel->SetActive(false);
}

void WindowSearchFriendTitle::OnButtonSearch() {
  if (SearchFriend* search = searchFriend.get()) search->OnButtonSearchById();
}

void WindowSearchFriendTitle::OnFound(const FriendInfoRv& found) {
  if (engine::Object* panel = inputPanel.get()) panel->SetActive(false);
  if (engine::Object* panel = foundPanel.get()) panel->SetActive(true);
  engine::Ref<WindowSearchFriendTitle> self(this);
  if (RequestFriend* request = requestFriend.get()) {
    // OnButtonRequest() passes no player, so this call has to come first to tell RequestFriend
    // whom the request is for. No dialog getter is given, because the result message is shown by
    // OnResult().
    request->Open(
        &SceneConnecting,
        [self](FriendsManager::Result result) {
          if (WindowSearchFriendTitle* w = self.get()) w->OnResult(result);
        },
        found);
  }
}

void WindowSearchFriendTitle::OnButtonRequest() {
  if (RequestFriend* request = requestFriend.get()) request->OnButtonRequest();
}

// Each result is turned into a message, with the manager passed along for the text. Success alone
// attaches a further step to the OK button; after any other result OK has no handler from here.
void WindowSearchFriendTitle::OnResult(FriendsManager::Result result) {
  Dialog* dialog = SceneDialog();
  if (dialog == nullptr) return;
  const std::string text = RequestFriend::GetMessageOfResult(result, *FriendsManager::instance());
  Dialog& shown = dialog->Open(text, false);
  if (result != FriendsManager::Result::Success) return;
  engine::Ref<WindowSearchFriendTitle> self(this);
  // Attached to the dialog that Open() returned, thus after the message has been opened.
  shown.onButtonOk += [self] {
    if (WindowSearchFriendTitle* w = self.get()) w->ShowInput();
  };
}

void WindowSearchFriendTitle::Build(engine::Object& root) {
  using namespace uibuild;
  const ModalFrame frame = ModalFrame::Build(
      root, {.depth = WindowFriend::kDepth, .dimAlpha = 0.6f, .width = 580, .height = 560});
  auto* window = root.AddComponent<WindowSearchFriendTitle>();
  engine::Ref<WindowSearchFriendTitle> self(window);
  engine::Object& w = *frame.window;

  engine::Object* input = Child(w, "InputPanel");
  LabelChild(*input, "Message", "友達のIDを入力してください。", 28, 520, 60, 2, 0, 180)
      ->SetColor(kTextDark);
  engine::ui::Sprite* box =
      SpriteChild(*input, "IdInput", "ui", "list_player_base", 420, 76, 2, 0, 60);
  box->object().AddComponent<engine::ui::BoxCollider>();
  auto* field = box->object().AddComponent<engine::ui::InputField>();
  engine::ui::Label* shown = LabelChild(box->object(), "Label", "", 34, 390, 60, 3, 0, 0);
  shown->SetColor(kTextDark);
  // The field shows its text through this child label, which is therefore created empty.
  field->label = shown;
  field->defaultText = "ID(9桁)を入力";
  window->idInput = field;
  auto* search = root.AddComponent<SearchFriend>();
  search->BindInput(*field);
  window->searchFriend = search;
  ButtonChild(*input, "ButtonNo", "button_gray", "いいえ", 200, 80, 3, -110, -170, [self] {
    if (self) self->Close();
  });
  ButtonChild(*input, "ButtonSearch", "button_blue", "検索", 200, 80, 3, 110, -170, [self] {
    if (self) self->OnButtonSearch();
  });

  engine::Object* found = Child(w, "FoundPanel");
  LabelChild(*found, "Message", "以下のプレイヤーに\r\n友達申請をしますか。", 28, 520, 96, 2, 0,
             180)
      ->SetColor(kTextDark);
  engine::Object* card = Child(*found, "Player", 0, 50);
  PlayerView::Build(*card);
  auto* request = root.AddComponent<RequestFriend>();
  // PlayerView::Build() has to run before this, since the view is fetched from the card.
  request->playerView = card->GetComponent<PlayerView>();
  window->requestFriend = request;
  ButtonChild(*found, "ButtonBack", "button_gray", "戻る", 200, 80, 3, -110, -170, [self] {
    if (self) self->OnButtonBack();
  });
  ButtonChild(*found, "ButtonRequest", "button_green", "友達申請", 200, 80, 3, 110, -170, [self] {
    if (self) self->OnButtonRequest();
  });
  // Starts inactive while the input panel stays active, so a freshly built window begins with the
  // id input.
  found->SetActive(false);
  root.SetActive(false);
}

}  // namespace daifugo
