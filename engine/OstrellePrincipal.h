#pragma once

/* The engine framework's entry, a plain C boundary. A launcher loads the framework's library by
 * path, looks up OSTRELLE_PRINCIPAL_SYMBOL (an OstrellePrincipalClassFunction) and checks that
 * the table it answers has OSTRELLE_ABI_VERSION before calling through it. */

#ifdef __cplusplus
extern "C" {
#endif

#define OSTRELLE_ABI_VERSION 1u
#define OSTRELLE_PRINCIPAL_SYMBOL "OstrellePrincipalClass"

/* The engine's shared instance; opaque to the launcher. */
typedef struct OstrelleInstance OstrelleInstance;

typedef struct OstrellePrincipal {
    unsigned abiVersion;
    /* The shared instance, created on first use. */
    OstrelleInstance* (*getInstance)(void);
    /* The application controller; NULL until the application runs. */
    void* (*appController)(OstrelleInstance* instance);
    /* The executable's ELF header (__ehdr_start); a pointer without the ELF magic is ignored. */
    void (*setExecuteHeader)(OstrelleInstance* instance, const void* header);
    /* Runs the application with the process arguments. It does not return: the process ends
     * with the application's exit status. */
    int (*runUIApplicationMain)(OstrelleInstance* instance, int argc, char** argv);
} OstrellePrincipal;

typedef const OstrellePrincipal* (*OstrellePrincipalClassFunction)(void);

const OstrellePrincipal* OstrellePrincipalClass(void);

#ifdef __cplusplus
}
#endif
