#pragma once
// Ctrl-C (SIGINT) and SIGTERM end a render between two blocks instead of killing the process,
// so the temporary output is removed on the normal error path. [any]

namespace render {

// Installs the handlers; call first thing in main.
void catch_interrupts();
bool interrupted();

}  // namespace render
