#include "report/report_wizard.h"
