// The script-built GUI menus: 64 menus with their items, hover, states and
// key bindings, stepped once per logic frame. Until the menu records are
// built no menu is defined, so a step only sets the cursor glide and
// refreshes the scripts' input copies.
#pragma once

// One step of the script-built menus; with no menu defined it only sets the
// cursor-glide bit of KeyMouseMode and refreshes the scripts' input copies.
void GUIupdate();
