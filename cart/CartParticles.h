#pragma once

#include "engine/Engine.h"
#include "engine/effects/ParticleSystem.h"

namespace Controller {

// Every particle system on the active objects carrying `tag`.
template <class Visit>
void ForEachParticleSystemTagged(engine::Engine& e, std::string_view tag, Visit visit) {
    for (engine::GameObject* object : e.FindGameObjectsWithTag(tag)) {
        for (const auto& component : object->components()) {
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(component.get())) visit(*p);
        }
    }
}

// Rewinds to the start of its cycle and plays.
inline void PlayFromStart(engine::ParticleSystem& p) {
    p.SetTime(0);
    p.Play();
}

}  // namespace Controller
