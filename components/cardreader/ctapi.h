#pragma once

// The three calls of the German card-terminal API (CT-API 1.1) as a driver library exports them,
// with the return codes and addresses the reader uses. Plain C so the simulated terminal shares it.

#ifdef __cplusplus
extern "C" {
#endif

typedef signed char (*CT_init_fn)(unsigned short ctn, unsigned short pn);
typedef signed char (*CT_data_fn)(unsigned short ctn, unsigned char* dad, unsigned char* sad, unsigned short lenc,
                                  unsigned char* command, unsigned short* lenr, unsigned char* response);
typedef signed char (*CT_close_fn)(unsigned short ctn);

#ifdef __cplusplus
}
#endif

// Return codes of the three calls (the reader reports them negated).
enum {
    CTAPI_OK = 0,
    CTAPI_ERR_INVALID = -1, // parameter error
    CTAPI_ERR_CT = -8,      // terminal error
    CTAPI_ERR_TRANS = -10,  // transmission error
    CTAPI_ERR_MEMORY = -11, // response buffer too small
    CTAPI_ERR_HOST = -127,  // aborted by the host
    CTAPI_ERR_HTSI = -128,  // driver error
};

// Source and destination addresses: the card in slot 1, the terminal, the host.
enum {
    CTAPI_ADDR_ICC1 = 0,
    CTAPI_ADDR_CT = 1,
    CTAPI_ADDR_HOST = 2,
};
