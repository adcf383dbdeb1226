#ifndef BRIMVALE_HOST_RESOURCE_H
#define BRIMVALE_HOST_RESOURCE_H
// Resource identifiers of the program (Runner.rc).
#define IDI_APP_ICON 101
#endif
