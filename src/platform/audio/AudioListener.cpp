/*
 * Counts enabled listeners in AudioOutput: each enable adds one and each disable takes one off, so
 * the two calls must stay paired.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioOutput.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine {
namespace {

const bool registered = Reflect::Register<AudioListener>("AudioListener");

}  // namespace

void AudioListener::OnEnable() { AudioOutput::ListenerEnabled(true); }

void AudioListener::OnDisable() { AudioOutput::ListenerEnabled(false); }

}  // namespace Engine
