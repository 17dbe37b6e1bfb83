#pragma once
// Copies of templates and of live objects, as game code makes them.

#include <memory>

#include "platform/content/Template.hpp"
#include "platform/runtime/GameObject.hpp"

// A copy of the template under `parent` (a root of the active scene when null), named template
// name + "(Clone)". Every field is set and every reference points inside the copy before the
// copy's Awake and OnEnable run.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
// The same; a null template is reported and gives null.
GameObject* Instantiate(const std::shared_ptr<const Template>& original,
                        Transform* parent = nullptr);
// A copy of a live object tree, field by registered field: references into the copied tree point
// at the copy, others stay. Components of unregistered types cannot be copied and are reported.
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
