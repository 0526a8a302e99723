/*
 * Forwards each call to a replaceable set of callbacks held in one static slot. Every callback may
 * be empty, and each method tests its own before the call, so a partly filled set works too.
 */
#include "screens/PushHooks.h"

#include <utility>

namespace daifugo {
namespace {

// Created on first use, so installing does not depend on the order in which static objects are set
// up.
PushHooks::Operations& Installed() {
  static PushHooks::Operations operations;
  return operations;
}

// A task that finishes without doing anything, so callers can wait on the result whether or not a
// callback is installed.
engine::Task Nothing() {
  co_return;
}

}  // namespace

void PushHooks::Install(Operations operations) {
  Installed() = std::move(operations);
}

void PushHooks::Uninstall() {
  Installed() = {};
}

bool PushHooks::CheckDispConfirmRegist() {
  return Installed().checkDispConfirmRegist && Installed().checkDispConfirmRegist();
}

engine::Task PushHooks::DispConfirmRegist(Dialog& dialog) {
  if (!Installed().dispConfirmRegist) return Nothing();
  return Installed().dispConfirmRegist(dialog);
}

engine::Task PushHooks::Init() {
  if (!Installed().init) return Nothing();
  return Installed().init();
}

bool PushHooks::HasRecieveData() {
  return Installed().hasRecieveData && Installed().hasRecieveData();
}

bool PushHooks::IsDialogOpen() {
  return Installed().isDialogOpen && Installed().isDialogOpen();
}

void PushHooks::OpenDialog(std::function<void(Result)> onResult) {
  if (!Installed().openDialog) {
    // The caller may be waiting for an answer, so one is given even though no dialog opens.
    if (onResult) onResult(Result::No);
    return;
  }
  Installed().openDialog(std::move(onResult));
}

services::LobbyMode PushHooks::GetLobbyMode() {
  return Installed().getLobbyMode ? Installed().getLobbyMode() : services::LobbyMode::Friends;
}

void PushHooks::SetLobbyMode() {
  if (Installed().setLobbyMode) Installed().setLobbyMode();
}

}  // namespace daifugo
