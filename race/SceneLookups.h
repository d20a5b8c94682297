#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/GameObject.h"

namespace Controller {

// The component of type T on `object`; a missing one is a fault of the
// scene data, reported with the object's name.
template <class T>
T& RequireComponent(const engine::GameObject& object) {
    T* component = object.GetComponent<T>();
    if (!component) {
        throw std::runtime_error("scene object \"" + object.name() + "\" has no " +
                                 typeid(T).name());
    }
    return *component;
}

}  // namespace Controller
