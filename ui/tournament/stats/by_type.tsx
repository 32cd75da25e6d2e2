// "My results by type", at the end of the Tournaments tab: the results that
// carry a catalogue id, one row per entry, the largest groups first.
import { oneDecimal, ordinal, pct, whole } from '../../app/format';
import { t } from '../../app/i18n';
import { signedMoney } from '../bankroll/view';
import type { Catalog, Pair } from '../setup/api';
import { byType, type Result } from './results';
import './stats.css';

const px = (p: Pair) => t(p.fr, p.en);
const CUSTOM: Pair = { fr: 'Sur mesure', en: 'Custom' };

export function ResultsByType({ results, catalog, openSheet }: { results: Result[]; catalog: Catalog; openSheet: (id: string) => void }) {
  const rows = byType(results);
  const older = results.filter((r) => typeof r.catalogId !== 'string' || r.catalogId === '').length;
  return (
    <section class="block" data-card="by-type">
      <h2>{t('Mes résultats par type', 'My results by type')}</h2>
      {rows.length === 0 ? (
        <p class="muted" data-by-type-empty>
          {t(
            'Tes tournois terminés seront rangés ici par type (tables finales, scénarios, objectifs…), avec tes places, ton ITM et tes objectifs atteints.',
            'Your finished tournaments will be sorted here by type (final tables, scenarios, goals…), with your finishes, your ITM and the goals you reached.',
          )}
          {older > 0 && t(` Les ${whole(older)} tournois joués avant cette version restent dans Stats.`, ` The ${whole(older)} tournaments played before this version stay in Stats.`)}
        </p>
      ) : (
        <table class="by-type">
          <thead>
            <tr>
              <th>{t('Tournoi', 'Tournament')}</th>
              <th class="num">{t('Joués', 'Played')}</th>
              <th>{t('Dernières places', 'Recent finishes')}</th>
              <th class="num">{t('Moy.', 'Avg.')}</th>
              <th class="num">{t('Meilleure', 'Best')}</th>
              <th class="num">ITM</th>
              <th class="num">{t('Objectif', 'Goal')}</th>
              <th class="num">Correct</th>
              <th class="num">Net</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => {
              const entry = catalog.entries.find((e) => e.id === row.catalogId);
              const familyId = entry?.family ?? row.family;
              const family = familyId === 'perso' ? undefined : catalog.families.find((f) => f.id === familyId);
              return (
                <tr key={row.catalogId} data-type={row.catalogId}>
                  <td>
                    {entry ? (
                      <button class="link" onClick={() => openSheet(entry.id)}>{px(entry.label)}</button>
                    ) : (
                      px(CUSTOM)
                    )}
                    <span class="bt-family" style={family ? { color: family.colour } : undefined}>{px(family?.label ?? CUSTOM)}</span>
                  </td>
                  <td class="num">{whole(row.played)}</td>
                  <td class="bt-places">
                    {row.recent.map((p, i) => (
                      <span key={i} class={p === 1 ? 'first' : ''}>{ordinal(p)}</span>
                    ))}
                  </td>
                  <td class="num">{row.avgPlace === null ? '—' : oneDecimal(row.avgPlace)}</td>
                  <td class="num">{row.best === null ? '—' : ordinal(row.best)}</td>
                  <td class="num">{pct(row.itm)}</td>
                  <td class="num">{row.goals.set > 0 ? `${row.goals.reached}/${row.goals.set}` : '—'}</td>
                  <td class="num">{pct(row.correctPct / 100)}</td>
                  <td class={`num ${row.net > 0 ? 'pos' : row.net < 0 ? 'neg' : ''}`}>{signedMoney(row.net)}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </section>
  );
}
