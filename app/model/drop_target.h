// SPDX-License-Identifier: MIT
#pragma once

// Where dropped or pasted items land: the preview pane takes screenshots, the model list bezels.
enum class DropTarget { screenshot, bezel };
