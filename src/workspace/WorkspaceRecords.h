#pragma once

// Gives the record catalogue the edit windows of the customer workspace's
// tabs (contacts, activities, quotations, contracts, visits, complaints and
// customer products); more than one call changes nothing.
void registerWorkspaceEditWindows();
