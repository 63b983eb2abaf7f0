return createMorvekDungeon;
}
var createMorvekDungeon = morvekModuleScript();
