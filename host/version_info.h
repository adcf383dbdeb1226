#ifndef BRIMVALE_HOST_VERSION_INFO_H
#define BRIMVALE_HOST_VERSION_INFO_H
// The program's version resource: Runner.rc builds it on Windows; elsewhere the build reads the
// texts below (one "#define BRIMVALE_... "text"" per line) into the resources the Windows layer
// serves.
#define BRIMVALE_VERSION_NUMBER 0,0,1,1
#define BRIMVALE_FILE_VERSION "0.0.1.1"
#define BRIMVALE_PRODUCT_VERSION "0.0.1.1"
#define BRIMVALE_COMPANY_NAME "Velqor"
#define BRIMVALE_PRODUCT_NAME "brimvale"
#define BRIMVALE_FILE_DESCRIPTION "brimvale"
#define BRIMVALE_INTERNAL_NAME "brimvale"
#define BRIMVALE_ORIGINAL_FILENAME "brimvale.exe"
#define BRIMVALE_LEGAL_COPYRIGHT "Copyright (C) 2024 Velqor. All rights reserved."
#endif
