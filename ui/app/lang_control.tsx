import { lang, setLanguage, t, type Lang } from './i18n';

// "FR" / "EN"; only the in-game control asks to come back into the game.
export function LangControl({ inGame = false }: { inGame?: boolean }) {
  const pick = (l: Lang) => setLanguage(l, inGame);
  return (
    <div class="lang-control">
      <span class="label">{t('Langue', 'Language')}</span>
      <div class="button-group" role="group" title={t('Langue de l’application', 'App language')}>
        {(['fr', 'en'] as const).map((l) => (
          <button key={l} aria-pressed={lang() === l} class={lang() === l ? 'pressed' : ''} onClick={() => pick(l)}>
            {l.toUpperCase()}
          </button>
        ))}
      </div>
      <p class="muted">
        {inGame
          ? t(
              'Changer de langue recharge l’app : la partie est sauvegardée et reprend aussitôt.',
              'Switching language reloads the app: your game is saved and picks up right where you left off.',
            )
          : t(
              'Changer de langue recharge l’app. Ton tournoi en cours est sauvegardé.',
              'Switching language reloads the app. Your tournament in progress is saved.',
            )}
      </p>
    </div>
  );
}
