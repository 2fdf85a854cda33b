#pragma once

class CommandRegistry;

// Gives the window factory the sales subsystem's windows of the kinds: the
// goods master (the goods' list) and the sales tab's bill window.
void registerSalesWindows();
// The main window's commands of sales: the sales bill window of the tool
// bar. The goods picker becomes the one the record edit windows use, and the
// sales windows are registered.
void registerSalesCommands(CommandRegistry &registry);
