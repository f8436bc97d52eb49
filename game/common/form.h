#pragma once
// The player's three forms: their numbers (as the class-wide field `TransformScript.n` holds
// them and the minimap counts them, from 0) and the names of their root objects in the rig.
#include <optional>
#include <string_view>

#include "game/common/slots.h"

namespace triform {

enum class Form { Robot = 1, Submarine = 2, Shark = 3 };

inline constexpr Form kForms[] = {Form::Robot, Form::Submarine, Form::Shark};

constexpr int form_number(Form form) {
    return static_cast<int>(form);
}

// The name of the form's root object ("Robot", "submarine", "robotShark").
constexpr std::string_view form_root_name(Form form) {
    switch (form) {
        case Form::Robot:
            return "Robot";
        case Form::Submarine:
            return "submarine";
        case Form::Shark:
            return "robotShark";
    }
    return {};
}

// The Shark and the Submarine move in water.
constexpr bool is_water_form(Form form) {
    return form != Form::Robot;
}

constexpr std::optional<Form> form_of_number(int number) {
    for (Form form : kForms) {
        if (form_number(form) == number) {
            return form;
        }
    }
    return std::nullopt;
}

// The form whose root object is named `name`, or none.
constexpr std::optional<Form> form_of_root_name(std::string_view name) {
    for (Form form : kForms) {
        if (form_root_name(form) == name) {
            return form;
        }
    }
    return std::nullopt;
}

// The form the player is in or switching to; none while `TransformScript.n` holds a number no
// form has.
inline std::optional<Form> current_form() {
    return form_of_number(slots::form);
}

inline void set_current_form(Form form) {
    slots::form = form_number(form);
}

}  // namespace triform
