#pragma once

class CommandRegistry;

// The main window's commands of sales and goods: "209" the goods master. The
// goods picker becomes the one the record edit windows use.
void registerSalesCommands(CommandRegistry &registry);
