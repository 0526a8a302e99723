#pragma once

namespace engine {

// The phases of one frame, in the order they run. Hooks registered for a phase run in
// registration order at that point of the frame.
enum class FramePhase {
  Messages,      // queued main-thread calls, engine messages, then the pumps: network, HTTP,
                 // push and input are delivered here, before any script runs
  Start,         // Start of components that became enabled
  Update,        // Update of every enabled, active component
  Tasks,         // frame tasks whose wait is over
  DelayedCalls,  // due Invoke / InvokeRepeating calls
  LateUpdate,    // LateUpdate, then the late steps (tweens advance here, after all else)
  Destroys,      // OnDisable/OnDestroy and freeing of everything destroyed this frame
  SceneSwitch,   // a scene load requested during the frame
  Render,        // the render hook draws the frame
  Idle           // between frames
};

}  // namespace engine
