// Model-dispatch registry: printer-model ID -> the open-job function of the
// back-end family that serves it. Every family has one row with its model IDs;
// a family whose back-end is not built yet has a null function, and its IDs are
// refused like unknown ones. Alias IDs are rewritten to their base model first.
#pragma once

#include <cstddef>
#include <span>

class CVodraPrn;

// A back-end family's open-job function (the back-end contract of the job flow).
using OpenJobFn = int (*)(CVodraPrn*);

struct ModelIdRange {
    int first;
    int last;  // inclusive
};

struct ModelFamilyRow {
    const char* openJobName;  // name of the open-job function, for logs and tests
    const char* family;       // back-end family
    OpenJobFn openJob;        // null while the family is not built
    std::span<const ModelIdRange> ids;
};

struct ModelAlias {
    int alias;
    int base;
};

// Every family row, in table order.
std::span<const ModelFamilyRow> ModelFamilies();
// Every alias of the table.
std::span<const ModelAlias> ModelAliases();

// The base model of an alias ID; any other ID unchanged.
int ResolveModelAlias(int modelID);

// The row whose IDs hold modelID (an alias is resolved first); null when no
// family claims it.
const ModelFamilyRow* FindModelFamily(int modelID);

// The open-job function for modelID (alias resolved first): a function set for
// the ID with SetModelOpenJob wins, else the family row's function. Null when
// the model is unsupported or its family is not built yet.
OpenJobFn LookupOpenJob(int modelID);

// Installs fn as the open-job function of one model ID (an alias sets its base
// model), replacing any earlier one; null removes it. Returns the
// function it replaced. Used to attach back-ends that live outside the table,
// such as test back-ends; safe against concurrent lookups.
OpenJobFn SetModelOpenJob(int modelID, OpenJobFn fn);
