#pragma once

// Simulated card terminal: a CT-API driver library (CT_init, CT_data, CT_close) whose terminals
// have two slots into which cards are put from images. Besides the driver calls it exports a
// control API for tests (resolved like the driver calls); other processes steer it through
// command files in a control folder (MOVANTA_CTSIM_DIR, by default $XDG_RUNTIME_DIR/movanta-ctsim).
//
// Control commands (one per line, in ctsim_command and in the control files):
//   insert <ctn> <slot> <image>   image: demo:<name>[:<arg>], a file path, or image text
//   remove <ctn> <slot>
//   fault <ctn> <options>         see ctsim_inject_fault
//   clear <ctn>                   drops the terminal's faults
//   reset                         no terminals, cards or faults
//
// Image text, one item per line: "type memory" or "type processor"; memory cards: "memory <hex>"
// (256 bytes, the rest FF), "kvk-offset <n>" (where the insurance application starts),
// "pin <6 hex digits>" (default FFFFFF); processor cards: "file PD <hex>", "file VD <hex>".
// Demo images: kvk, egk (ISO-8859-15 documents), egk-utf8, member[:<key>], blank, other.

#ifdef __cplusplus
extern "C" {
#endif

#define CTSIM_EXPORT __attribute__((visibility("default")))

typedef int (*ctsim_reset_fn)(void);
typedef int (*ctsim_command_fn)(const char* line);
typedef int (*ctsim_insert_card_fn)(unsigned short ctn, int slot, const char* image);
typedef int (*ctsim_remove_card_fn)(unsigned short ctn, int slot);
typedef int (*ctsim_inject_fault_fn)(unsigned short ctn, const char* options);
typedef int (*ctsim_card_memory_fn)(unsigned short ctn, int slot, unsigned char* buffer, int size);
typedef int (*ctsim_command_log_fn)(unsigned short ctn, char* buffer, int size);

// All return 0 (or a length) on success and -1 on an error.
CTSIM_EXPORT int ctsim_reset(void);
CTSIM_EXPORT int ctsim_command(const char* line);
CTSIM_EXPORT int ctsim_insert_card(unsigned short ctn, int slot, const char* image);
CTSIM_EXPORT int ctsim_remove_card(unsigned short ctn, int slot);
// options: space-separated key=value pairs:
//   call=init|data|close (default data)   match=<hex prefix of the command>   skip=<n matches first>
//   count=<n times, 0 for ever; default 1>   rc=<driver return code, e.g. -10>
//   sw=<hex status word, the whole answer>   short=<reply length below 2>
//   long=<reply length, padded before the status word; may exceed the caller's buffer>
//   delay=<ms before answering>
CTSIM_EXPORT int ctsim_inject_fault(unsigned short ctn, const char* options);
// Copies a memory card's contents; answers the number of bytes.
CTSIM_EXPORT int ctsim_card_memory(unsigned short ctn, int slot, unsigned char* buffer, int size);
// The terminal's commands since the last reset, one per line as "<dad>:<hex>"; answers the text
// length (the text is cut to size - 1 and terminated).
CTSIM_EXPORT int ctsim_command_log(unsigned short ctn, char* buffer, int size);

#ifdef __cplusplus
}
#endif
