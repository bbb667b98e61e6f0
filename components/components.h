#pragma once

// The program's own controls and device layers; they know no table and no business rule.
