// SPDX-License-Identifier: MIT
#pragma once

// How assistive technology sees the model list: a list whose rows are its items, the chosen
// model's row being the selected item; a row is pressed to choose its model.
namespace ModelListAccessible {

// Lets Qt make these descriptions for the list and its rows; does its work once per process.
void install();

} // namespace ModelListAccessible
