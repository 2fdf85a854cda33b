#pragma once

class CommandRegistry;

// The main window's commands of sales and goods: "209" the goods master.
void registerSalesCommands(CommandRegistry &registry);
